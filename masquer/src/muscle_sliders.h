// The muscle sliders as the user moves them: mirroring one slider onto its
// partner on the other side of the face, and setting them all back to 0.
#pragma once

#include <string>

#include "effect_host/effect_api.h"

namespace masquer {

// The partner's name of a slider name: a final 'L' becomes 'R' (and an 'L'
// before it too: "Frontalis LL" -> "Frontalis RR"), a final 'R' becomes 'L'
// likewise, "Gaze LR Left" <-> "Gaze LR Right". "" when the name has no
// mirrored form (it may still name no slider: "Gaze LR" -> "Gaze LL").
std::string MirroredSliderName(const std::string &name);

// After muscle slider `index` changed: when "Contract Right and Left" is
// on, its partner moves by the same amount (the change against the slider's
// cached value; not clamped) and is flagged changed; the cache follows both.
void MirrorMuscleSlider(PF_ParamDef *params[], int32_t index);

// Every muscle slider to 0, flagged changed, and its cache slot to 0.
void ResetMuscleSliders(PF_ParamDef *params[]);

}  // namespace masquer
