// Reading a grid file (.grd): a point count, then one "x y" pair per point,
// all separated by white space. Numbers are read the same in every locale.
#pragma once

#include <array>
#include <string>

#include "visagekit/feature_points.h"

namespace masquer {

struct GridPoint {
  float x = 0;
  float y = 0;
};
using FeatureGrid = std::array<GridPoint, VSK_FEATURE_POINT_COUNT>;

enum class GridFileResult {
  kOk,
  kCannotRead,  // the file cannot be opened, or a number is missing or malformed
  kWrongCount,  // the count is not 66
};

// Reads the whole file into `out`. `out` is written only on kOk, so a
// failed file changes nothing.
GridFileResult ReadGridFile(const std::string &path, FeatureGrid &out);

}  // namespace masquer
