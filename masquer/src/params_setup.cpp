// Params Setup: the 230 parameters declared in their fixed order, the slider
// map filled, the custom UI registered and the options button named.
#include "commands.h"
#include "host_suites.h"
#include "param_indices.h"
#include "param_table.h"
#include "plugin_state.h"

namespace masquer {
namespace {

// Appends the parameters with indices first..last; the first failing call
// ends it with the host's error.
PF_Err AddParams(const PF_InData *in_data, int32_t first, int32_t last) {
  for (const ParamSpec &spec : ParamTable()) {
    if (spec.index < first || spec.index > last) continue;
    PF_ParamDef def = MakeParamDef(spec, in_data);
    PF_Err err = in_data->inter.add_param(in_data->effect_ref, -1, &def);
    if (err != PF_Err_NONE) return err;
  }
  return PF_Err_NONE;
}

void FillSliderMap(TPluginState &state) {
  for (const MuscleSlider &m : kMuscleSliders)
    state.muscleSliders.MuscleSliderMap[m.name] = m.index - kParamMusclesL;
}

}  // namespace

PF_Err ParamsSetup(PF_InData *in_data, PF_OutData *out_data) {
  PF_Err err = AddParams(in_data, kParamExport, kParamMusclesREnd);
  if (err != PF_Err_NONE) return err;
  FillSliderMap(State());
  err = AddParams(in_data, kParamControl, kParamHotkeyHandler);
  if (err != PF_Err_NONE) return err;

  PF_CustomUIInfo ui{};
  ui.events = PF_CustomEFlag_EFFECT;
  PF_Err result = in_data->inter.register_ui(in_data->effect_ref, &ui);
  out_data->num_params = kParamCount;

  if (in_data->appl_id != PF_APPL_ID_PRMR && result == PF_Err_NONE) {
    const void *suite = nullptr;
    result = AcquireSuite(in_data, out_data, kPFEffectUISuite, kPFEffectUISuiteVersion1, &suite);
    if (result == PF_Err_NONE) {
      result = static_cast<const PF_EffectUISuite1 *>(suite)->PF_SetOptionsButtonName(
          in_data->effect_ref, " Load image...  ");
      ReleaseSuite(in_data, out_data, kPFEffectUISuite, kPFEffectUISuiteVersion1);
    }
  }
  return result;
}

}  // namespace masquer
