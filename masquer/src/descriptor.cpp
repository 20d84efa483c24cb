// The property list the host reads before the first command.
#include "effect_host/effect_api.h"
#include "version.h"

namespace {

using masquer::kEffectVersion;
using masquer::kGlobalOutFlags;

// Stops the build when the shared flag constant no longer equals exactly this set of output flags.
static_assert(kGlobalOutFlags ==
              (PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_NON_PARAM_VARY | PF_OutFlag_I_DO_DIALOG |
               PF_OutFlag_CUSTOM_UI | PF_OutFlag_SEND_UPDATE_PARAMS_UI));

const PF_EffectDescriptor kDescriptor = {
    PF_KIND_EFFECT,  "Masquer", "Corvane",      "EntryPointFunc",
    {2, 0},          {13, 1},   kEffectVersion, 0,
    kGlobalOutFlags, 0,         "Masquer",      8,
};

}  // namespace

// C linkage and default visibility let the host find this symbol by name; the static descriptor
// outlives every call.
extern "C" __attribute__((visibility("default"))) const PF_EffectDescriptor *PF_GetDescriptor(
    void) {
  return &kDescriptor;
}
