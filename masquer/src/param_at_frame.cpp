/*
 * Reads a parameter at another frame by checking it out at that frame's time and then checking it
 * in. ReadSliderAtFrame narrows the result to a float slider's value.
 */
#include "param_at_frame.h"

#include <limits>

#include "export_codes.h"

namespace masquer {

int32_t ReadParamAtFrame(const PF_InData *in_data, int32_t index, int32_t frame,
                         PF_ParamDef *value) {
  // The product is taken in 64 bits: frame 100000 at time_step 100000 gives 10^10, which is beyond
  // int32 and fails instead of wrapping.
  const int64_t time = static_cast<int64_t>(frame) * in_data->time_step;
  if (time < std::numeric_limits<int32_t>::min() || time > std::numeric_limits<int32_t>::max())
    return kExportCheckoutFailed;
  PF_ParamDef def{};
  PF_Err out = in_data->inter.checkout_param(in_data->effect_ref, index, static_cast<int32_t>(time),
                                             in_data->time_step, in_data->time_scale, &def);
  if (out == 0) *value = def;
  PF_Err in = in_data->inter.checkin_param(in_data->effect_ref, &def);
  return (out == 0 && in == 0) ? kExportOk : kExportCheckoutFailed;
}

int32_t ReadSliderAtFrame(const PF_InData *in_data, int32_t index, int32_t frame, double *value) {
  PF_ParamDef def{};
  int32_t r = ReadParamAtFrame(in_data, index, frame, &def);
  if (r == 0) *value = def.u.fs_d.value;
  return r;
}

}  // namespace masquer
