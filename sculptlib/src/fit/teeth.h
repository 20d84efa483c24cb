// Placing the base head's teeth in a fitted face.
#pragma once

#include "model.h"

namespace sculpt {

// Face vertices the open-mouth teeth are lined up with.
inline constexpr int32_t kUpperLipVertex = 371;
inline constexpr int32_t kLowerLipVertex = 1683;

// Moves the teeth regions down (further for the lower teeth), pushes them
// back for smiling classes, shrinks them about the upper teeth's first
// vertex and, for open classes, lines them up with the lips. Both teeth
// regions must hold at least one vertex and the face the two lip vertices.
void AdjustTeeth(TModel &model);

}  // namespace sculpt
