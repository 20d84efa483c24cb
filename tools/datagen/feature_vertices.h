// Which vertex carries each of the 66 feature points (the point-to-vertex
// map). The eye centres and eye corners (points 0, 29, 30 and 1, 33, 34)
// sit on the eyeballs and index eye regions 1 and 2; every other point
// indexes the face region.
#pragma once

#include <array>

#include <visagekit/feature_points.h>

#include "mesh.h"
#include "vertex_roles.h"

namespace datagen {

using FeatureVertices = std::array<int, VSK_FEATURE_POINT_COUNT>;

// The region (1, 2 or 0) whose vertex carries feature point p.
int FeatureRegion(int p);

// Chooses the vertices on the neutral face (natural numbering): the mouth
// points on the inner-lip ring and at the mouth corners, the rest at the
// front-facing vertex nearest to the point's place on an average face.
// Returns final face numbers.
FeatureVertices ChooseFeatureVertices(const Region& naturalNeutralFace, const FaceNumbering& numbering);

// The vertex of the face nearest to (x, y) in the frontal view among those
// that face the viewer (surface normal z at least 0.3, or 0.05 for points on
// the face's outline, where the surface turns sideways); -1 when none does.
int NearestFacingVertex(const Region& face, double x, double y, bool outline);

}  // namespace datagen
