// Placing the base head's teeth in a fitted face.
#pragma once

#include "model.h"

namespace sculpt {

// Face vertices the open-mouth teeth are lined up with: the upper teeth
// hang from the anchor (the point 55 % up their height at its y) but their
// lower edge never drops below the floor, the middle of the lower inner lip.
inline constexpr int32_t kTeethFloorVertex = 371;
inline constexpr int32_t kTeethAnchorVertex = 1683;

// Moves the teeth regions up (further for the lower teeth), pushes them
// back for smiling classes, shrinks them about the upper teeth's first
// vertex and, for open classes, lines them up with the floor and the anchor.
// Both teeth regions must hold at least one vertex and the face the floor
// and anchor vertices.
void AdjustTeeth(TModel &model);

}  // namespace sculpt
