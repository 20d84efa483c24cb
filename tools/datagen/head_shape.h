// The neutral head as a solid: a smooth blend of ellipsoids and capsules
// (skull, face, jaw, chin, cheekbones, brow ridge, nose, lips, ears, neck)
// with the eye sockets and the lip line carved out.
//
// Frame: x to the image's right, y up, z toward the viewer, in model units
// (about 55 mm each; the eyes sit at y = 0.40, the mouth line at y = -0.82).
#pragma once

#include "vec3.h"

namespace datagen {

// Approximate signed distance to the head surface: negative inside.
double HeadDistance(Vec3 p);

// The point inside the head from which every surface point is reached by a
// straight ray (the surface is star-shaped about it).
Vec3 HeadCentre();

// The first point where the ray from HeadCentre() in direction dir (unit
// length) leaves the solid, to about 1e-9 units.
Vec3 CastFromCentre(Vec3 dir);

// Outward surface normal at p, from the distance field's gradient.
Vec3 HeadNormal(Vec3 p);

}  // namespace datagen
