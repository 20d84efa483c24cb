// TOwnedModel: the one owner of a Sculptlib model handle. It frees the model
// when it goes out of scope or is given another, unless the model was handed
// on, so that every failure path of a builder or loader releases the models
// it made. A freed or handed-on owner holds no model (kNoModel), never a
// stale handle number.
//
// Header only, for the users that link Sculptlib (puppet_lib and the
// plug-in); masquer_common itself has no part that needs it.
#pragma once

#include <cstdint>
#include <utility>

#include "sculptlib/sculptlib.h"

namespace common {

// The handle of no model. Handle 0 is a real model.
inline constexpr TModelHandle kNoModel = -1;

class TOwnedModel {
 public:
  TOwnedModel() = default;
  ~TOwnedModel() { Free(); }
  TOwnedModel(TOwnedModel &&other) noexcept : handle_(other.Release()) {}
  TOwnedModel &operator=(TOwnedModel &&other) noexcept {
    if (this != &other) {
      Free();
      handle_ = other.Release();
    }
    return *this;
  }
  TOwnedModel(const TOwnedModel &) = delete;
  TOwnedModel &operator=(const TOwnedModel &) = delete;

  // Frees the model held, then creates one (VSK_InitModel with noMask) and
  // owns it; the callee's code, 0 on success. A failed call leaves no model.
  int32_t Init(int32_t noMask) {
    Free();
    TModelHandle handle = kNoModel;
    const int32_t result = VSK_InitModel(&handle, noMask);
    if (result >= 0) handle_ = handle;
    return result;
  }
  // Frees the model held and owns `handle` (a model another call created)
  // from now on.
  void Adopt(TModelHandle handle) {
    Free();
    handle_ = handle;
  }
  bool Holds() const { return handle_ != kNoModel; }
  TModelHandle Get() const { return handle_; }
  // Hands the model on: the caller frees it from now on.
  TModelHandle Release() { return std::exchange(handle_, kNoModel); }
  // Frees the model held, if any; the owner then holds none.
  void Free() {
    if (handle_ >= 0) VSK_FreeModel(std::exchange(handle_, kNoModel));
  }

 private:
  TModelHandle handle_ = kNoModel;
};

}  // namespace common
