/*
 * Maps keys to parameter nudges and applies them. A caller looks a key up in the fixed table with
 * FindKeyNudge, then passes the entry, a step and the parameter's definition to ApplyKeyNudge.
 * ApplyKeyNudge moves the one field the entry names and marks the parameter changed.
 */
#include "key_nudges.h"

#include "param_indices.h"

namespace masquer {
namespace {

// Paired keys share a parameter and a field with opposite signs, so one key's press undoes the
// other's.
constexpr KeyNudge kNudges[] = {
    {PF_KEYCODE_FOR_CAP('W'), kParamOX, NudgeField::kAngle, -1},
    {PF_KEYCODE_FOR_CAP('S'), kParamOX, NudgeField::kAngle, +1},
    {PF_KEYCODE_FOR_CAP('A'), kParamOY, NudgeField::kAngle, -1},
    {PF_KEYCODE_FOR_CAP('D'), kParamOY, NudgeField::kAngle, +1},
    {PF_KEYCODE_FOR_CAP('Q'), kParamOZ, NudgeField::kAngle, +1},
    {PF_KEYCODE_FOR_CAP('E'), kParamOZ, NudgeField::kAngle, -1},
    {',', kParamCoords, NudgeField::kPointY, -1},
    {'-', kParamCoords, NudgeField::kPointY, +1},
    {'*', kParamCoords, NudgeField::kPointX, -1},
    {'+', kParamCoords, NudgeField::kPointX, +1},
    {PF_KEYCODE_FOR_CAP(']'), kParamSize, NudgeField::kSlider, +1},
    {PF_KEYCODE_FOR_CAP('['), kParamSize, NudgeField::kSlider, -1},
};

// 16.16 values wrap as the host's 32-bit fields do rather than overflow.
PF_Fixed AddFixed(PF_Fixed value, int32_t delta) {
  // Example: a value of 1.0 (65536) with delta -10 gives -9.0 in 16.16. Because the arithmetic is
  // unsigned, an overflowing sum wraps instead of being undefined.
  return static_cast<PF_Fixed>(static_cast<uint32_t>(value) +
                               static_cast<uint32_t>(delta) * 65536u);
}

}  // namespace

const KeyNudge *FindKeyNudge(int32_t keyCode) {
  for (const KeyNudge &n : kNudges)
    if (n.keyCode == keyCode) return &n;
  return nullptr;
}

void ApplyKeyNudge(const KeyNudge &nudge, int32_t step, PF_ParamDef &param) {
  // With Shift's step of 10, W gives a delta of -10, which is ten whole units off "OX".
  const int32_t delta = nudge.sign * step;
  switch (nudge.field) {
    case NudgeField::kAngle:
      param.u.ad.value = AddFixed(param.u.ad.value, delta);
      break;
    case NudgeField::kPointX:
      param.u.td.x_value = AddFixed(param.u.td.x_value, delta);
      break;
    case NudgeField::kPointY:
      param.u.td.y_value = AddFixed(param.u.td.y_value, delta);
      break;
    case NudgeField::kSlider:
      // Slider values are not 16.16, so the delta is added as it stands.
      param.u.fs_d.value += delta;
      break;
  }
  // Set for whichever field moved, so every applied nudge reports a changed value.
  param.change_flags |= PF_ChangeFlag_CHANGED_VALUE;
}

}  // namespace masquer
