// Where a model point lands in a square rendering of the upright head facing
// the camera (angles 0, scales 1, identity deformation, perspective 1,
// camera 400 units away, the model moved up so that the height kViewCentreY
// lands in the middle): the projection of the head-model library, step by
// step in single precision.
#pragma once

#include "vec3.h"

namespace datagen {

struct PixelOffset {
  int x = 0;  // pixels right of the centre
  int y = 0;  // pixels below the centre
};

// The model height at the middle of the frontal view: the projection moves
// the model up by as much.
inline constexpr double kViewCentreY = -0.15;

// The point's pixel offset from the centre of a size x size rendering: the
// window position truncated toward zero, y flipped as height - row, minus
// half the size. The point is rounded to float first, as the files hold it.
PixelOffset ProjectFrontal(Vec3 point, int size);

}  // namespace datagen
