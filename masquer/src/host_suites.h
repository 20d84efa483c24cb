// Host suites, two ways.
//
// Single acquire: AcquireSuite / ReleaseSuite get one suite by name and
// version; on failure they report "Not able to acquire AEFX Suite." (or
// "... release ...") with the display-error flag and return 516
// (PF_Err_BAD_CALLBACK_PARAM).
//
// Per-command handler: one SuiteHandler lives on the stack of a command; its
// Get<...>() acquires a suite on first use and keeps it; the destructor
// releases every suite it acquired, in every way out of the command. A suite
// the host lacks raises SuiteMissing, which the entry point's barrier turns
// into 516 with the acquire message.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "effect_host/effect_suites.h"

namespace masquer {

PF_Err AcquireSuite(const PF_InData *in_data, PF_OutData *out_data, const char *name,
                    int32_t version, const void **suite);
PF_Err ReleaseSuite(const PF_InData *in_data, PF_OutData *out_data, const char *name,
                    int32_t version);

// Raised by SuiteHandler when the host lacks a suite.
class SuiteMissing : public std::runtime_error {
 public:
  explicit SuiteMissing(const std::string &name) : std::runtime_error(name) {}
};

class SuiteHandler {
 public:
  explicit SuiteHandler(const PF_InData *in_data) : in_data_(in_data) {}
  ~SuiteHandler();
  SuiteHandler(const SuiteHandler &) = delete;
  SuiteHandler &operator=(const SuiteHandler &) = delete;

  // The suite by name and version; throws SuiteMissing.
  const void *Get(const char *name, int32_t version);

  const AEGP_UtilitySuite11 &Utility() {
    return As<AEGP_UtilitySuite11>(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion11);
  }
  const AEGP_ProjSuite8 &Proj() {
    return As<AEGP_ProjSuite8>(kAEGPProjSuite, kAEGPProjSuiteVersion8);
  }
  const AEGP_ItemSuite11 &Item() {
    return As<AEGP_ItemSuite11>(kAEGPItemSuite, kAEGPItemSuiteVersion11);
  }
  const AEGP_CompSuite9 &Comp() {
    return As<AEGP_CompSuite9>(kAEGPCompSuite, kAEGPCompSuiteVersion9);
  }
  const AEGP_FootageSuite11 &Footage() {
    return As<AEGP_FootageSuite11>(kAEGPFootageSuite, kAEGPFootageSuiteVersion11);
  }
  const AEGP_LayerSuite11 &Layer() {
    return As<AEGP_LayerSuite11>(kAEGPLayerSuite, kAEGPLayerSuiteVersion11);
  }
  const AEGP_PFInterfaceSuite1 &PFInterface() {
    return As<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
  }
  const AEGP_StreamSuite8 &Stream() {
    return As<AEGP_StreamSuite8>(kAEGPStreamSuite, kAEGPStreamSuiteVersion8);
  }
  const AEGP_KeyframeSuite4 &Keyframe() {
    return As<AEGP_KeyframeSuite4>(kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion4);
  }
  const AEGP_EffectSuite3 &Effect() {
    return As<AEGP_EffectSuite3>(kAEGPEffectSuite, kAEGPEffectSuiteVersion3);
  }
  const AEGP_MemorySuite1 &Memory() {
    return As<AEGP_MemorySuite1>(kAEGPMemorySuite, kAEGPMemorySuiteVersion1);
  }
  const PF_WorldTransformSuite1 &WorldTransform() {
    return As<PF_WorldTransformSuite1>(kPFWorldTransformSuite, kPFWorldTransformSuiteVersion1);
  }

 private:
  template <class Suite>
  const Suite &As(const char *name, int32_t version) {
    return *static_cast<const Suite *>(Get(name, version));
  }

  struct Held {
    std::string name;
    int32_t version;
    const void *suite;
  };
  const PF_InData *in_data_;
  std::vector<Held> held_;
};

}  // namespace masquer
