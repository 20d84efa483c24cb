// TOwnedModel: a Sculptlib model handle freed when it goes out of scope
// unless it was handed on, so that every failure path of a builder or loader
// releases the models it made.
#pragma once

#include <utility>

#include "sculptlib/sculptlib.h"

namespace puppet {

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

  // Creates a model (VSK_InitModel with noMask) and owns it; the callee's
  // code, 0 on success.
  int32_t Init(int32_t noMask) {
    Free();
    TModelHandle handle = -1;
    const int32_t result = VSK_InitModel(&handle, noMask);
    if (result >= 0) handle_ = handle;
    return result;
  }
  TModelHandle Get() const { return handle_; }
  // Hands the model on: the caller frees it from now on.
  TModelHandle Release() { return std::exchange(handle_, -1); }
  void Free() {
    if (handle_ >= 0) VSK_FreeModel(std::exchange(handle_, -1));
  }

 private:
  TModelHandle handle_ = -1;
};

}  // namespace puppet
