// Buttons that act on the effect's animation through the host's stream and
// keyframe suites. Each host call runs only while no error is held; the
// first error is returned and what was done before it stays done.
#pragma once

#include <cstdint>

#include "effect_host/effect_api.h"

namespace masquer {

// "Fix Keyframe...": a keyframe at the current time (layer time) holding
// the current value, on "Coords", "OX", "OY", "OZ", "Perspective", "Size",
// "Furrow Intensity", "Total amount" and every muscle slider.
PF_Err FixKeyframes(const PF_InData *in_data);

// "Resize Markup...": asks "Resize face coords and size in all keyframes?";
// on yes, multiplies "Coords" and then "Size" by "Resize Percentage" / 100.
PF_Err ResizeMarkup(const PF_InData *in_data, PF_ParamDef *params[]);

// Multiplies the animation of parameter `index` by `factor`: every keyframe
// value, or the value at the current time (composition time) when it has no
// keyframes. components: 1 (one value) or 2 (a point's x and y); another
// count gives PF_Err_INVALID_INDEX. A factor of exactly 1 does nothing.
int32_t ScaleStreamValues(const PF_InData *in_data, int32_t index, double factor,
                          int32_t components);

}  // namespace masquer
