// The effect's shared library: loaded with dlopen, its descriptor read and
// its entry point found.
#pragma once

#include <string>

#include "effect_host/effect_api.h"

namespace mqhost {

class EffectModule {
 public:
  // Loads the library and checks its descriptor (kind effect, an entry
  // point that the library exports). Throws std::runtime_error.
  explicit EffectModule(const std::string &path);
  ~EffectModule();
  EffectModule(const EffectModule &) = delete;
  EffectModule &operator=(const EffectModule &) = delete;

  const PF_EffectDescriptor &descriptor() const { return *descriptor_; }
  PF_EntryPointFunc entry() const { return entry_; }
  // A symbol of the library, or nullptr.
  void *Symbol(const char *name) const;

 private:
  void *handle_ = nullptr;
  const PF_EffectDescriptor *descriptor_ = nullptr;
  PF_EntryPointFunc entry_ = nullptr;
};

}  // namespace mqhost
