// The four expressions of the generic head: the same mesh with moved
// vertices. Open: the jaw turns down about a hinge in front of the ears and
// carries the lower lip, the chin and the lower teeth; the upper lip lifts a
// little. Smile: the mouth corners go up, out and back and the cheeks rise.
#pragma once

#include "mesh.h"

namespace datagen {

// The face region of an expression, from the neutral closed face. Only
// vertex positions change.
Region ExpressFace(const Region &neutralFace, Expression expression);

// A point carried by the share (0 to 1) of the open head's jaw turn about
// the hinge in front of the ears; share 1 is how the lower teeth move.
Vec3 TurnJaw(Vec3 p, double share);

}  // namespace datagen
