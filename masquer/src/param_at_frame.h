// Parameter values at another frame than the current one, as the exports
// read them: a check-out at time frame x time_step (with time_step and
// time_scale), followed by the check-in.
#pragma once

#include <cstdint>

#include "effect_host/effect_api.h"

namespace masquer {

// Copies the value of parameter `index` at `frame` into *value. 0, or
// kExportCheckoutFailed (-1) when the check-out or check-in fails or the
// time does not fit the host's 32-bit times.
int32_t ReadParamAtFrame(const PF_InData *in_data, int32_t index, int32_t frame,
                         PF_ParamDef *value);

// The float-slider value of parameter `index` at `frame`; 0 or -1.
int32_t ReadSliderAtFrame(const PF_InData *in_data, int32_t index, int32_t frame, double *value);

}  // namespace masquer
