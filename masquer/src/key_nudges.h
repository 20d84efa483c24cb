// Keyboard control of the effect: keys that nudge the head's pose,
// position and size.
//
//   W / S   "OX" minus / plus one degree     Q / E   "OZ" plus / minus
//   A / D   "OY" minus / plus                [ / ]   "Size" minus / plus
//   ,  -    "Coords" y minus / plus one pixel
//   *  +    "Coords" x minus / plus
//
// Shift makes the step 10. Angles and coordinates change by step x 65536 in
// their 16.16 values, "Size" by step; nothing is clamped.
#pragma once

#include <cstdint>

#include "effect_host/effect_api.h"

namespace masquer {

enum class NudgeField { kAngle, kPointX, kPointY, kSlider };

struct KeyNudge {
  int32_t keyCode;
  int32_t param;  // parameter index
  NudgeField field;
  int32_t sign;  // +1 or -1
};

// The nudge of a key code, or nullptr for a key not in the table.
const KeyNudge *FindKeyNudge(int32_t keyCode);

// Moves the parameter's value by sign x step and flags it changed.
void ApplyKeyNudge(const KeyNudge &nudge, int32_t step, PF_ParamDef &param);

}  // namespace masquer
