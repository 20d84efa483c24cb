// The two frontal face grids: the 66 feature points of the upright neutral
// head seen from the front, as whole-pixel offsets from the centre of a
// 512 x 512 rendering (x right, y down), and a rounder baby variant.
#pragma once

#include <vector>

#include "data_files.h"
#include "feature_vertices.h"

namespace datagen {

inline constexpr int kRenderSize = 512;

// The projection of every feature point's vertex of the given head.
std::vector<GridPoint> FrontalGrid(const Head &head, const FeatureVertices &map);

// A baby's proportions from an adult grid: a shorter lower face, a wider and
// rounder outline, bigger eyes and a narrower nose; whole pixels again.
std::vector<GridPoint> BabyGrid(const std::vector<GridPoint> &adult);

}  // namespace datagen
