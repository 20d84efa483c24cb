/*
 * Loads an effect's shared library with dlopen, resolving all symbols at once and keeping them
 * local, and checks it before use. The library must export the descriptor function, its descriptor
 * must be of the effect kind, and the entry point it names must be exported. Any failure closes
 * the library and throws an exception with the reason. Otherwise the destructor closes it.
 */
#include "effect_module.h"

#include <dlfcn.h>

#include <stdexcept>

namespace mqhost {

EffectModule::EffectModule(const std::string &path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char *why = dlerror();
    throw std::runtime_error("cannot load the effect \"" + path +
                             "\": " + (why ? why : "unknown reason"));
  }
  auto describe = reinterpret_cast<PF_GetDescriptorFunc>(dlsym(handle_, PF_DESCRIPTOR_SYMBOL));
  descriptor_ = describe ? describe() : nullptr;
  std::string problem;
  if (!descriptor_) {
    problem = "it exports no descriptor " PF_DESCRIPTOR_SYMBOL;
  } else if (descriptor_->kind != PF_KIND_EFFECT) {
    problem = "its descriptor is not of an effect";
  } else if (!descriptor_->entry_point || !(entry_ = reinterpret_cast<PF_EntryPointFunc>(
                                                dlsym(handle_, descriptor_->entry_point)))) {
    problem = std::string("it does not export its entry point ") +
              (descriptor_->entry_point ? descriptor_->entry_point : "(none named)");
  }
  if (!problem.empty()) {
    dlclose(handle_);
    throw std::runtime_error("\"" + path + "\" is not an effect: " + problem);
  }
}

EffectModule::~EffectModule() { dlclose(handle_); }

// Looks up any other symbol in the loaded library, giving null when it is absent.
void *EffectModule::Symbol(const char *name) const { return dlsym(handle_, name); }

}  // namespace mqhost
