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

// The points of the face's outline in order: down the left side from the
// eyes' level, round the chin and up the right side.
inline constexpr std::array<int, 17> kOutlinePoints = {
    VSK_FP_LEFT_OUTLINE_1,  VSK_FP_LEFT_OUTLINE_2,  VSK_FP_LEFT_OUTLINE_3,
    VSK_FP_LEFT_OUTLINE_4,  VSK_FP_LEFT_OUTLINE_5,  VSK_FP_LEFT_JAW_1,
    VSK_FP_LEFT_JAW_2,      VSK_FP_LEFT_JAW_3,      VSK_FP_CHIN,
    VSK_FP_RIGHT_JAW_3,     VSK_FP_RIGHT_JAW_2,     VSK_FP_RIGHT_JAW_1,
    VSK_FP_RIGHT_OUTLINE_5, VSK_FP_RIGHT_OUTLINE_4, VSK_FP_RIGHT_OUTLINE_3,
    VSK_FP_RIGHT_OUTLINE_2, VSK_FP_RIGHT_OUTLINE_1};

// The region (1, 2 or 0) whose vertex carries feature point p.
int FeatureRegion(int p);

// Chooses the vertices on the neutral face (natural numbering): the mouth
// points on the inner-lip ring and at the mouth corners, the rest at the
// front-facing vertex nearest to the point's place on an average face.
// Returns final face numbers.
FeatureVertices ChooseFeatureVertices(const Region &naturalNeutralFace,
                                      const FaceNumbering &numbering);

// The vertex of the face nearest to (x, y) in the frontal view among those
// the face's quads draw that face the viewer (surface normal z at least 0.3,
// or 0.05 for points on the outline, where the surface turns sideways); -1
// when none does.
int NearestFacingVertex(const Region &face, double x, double y, bool outline);

}  // namespace datagen
