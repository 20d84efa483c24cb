// The brow line of the generic neutral face, which the brow muscles' head
// fields and the forehead wrinkles are measured from.
#pragma once

#include <array>

#include "head_folder.h"

namespace datagen {

struct BrowLine {
  // The left brow's feature vertices, outer to inner: model x, y.
  std::array<std::array<double, 2>, 5> left;
  // The line's height at model x: straight between the points, mirrored for
  // x > 0, held level beyond the outer ends and between the inner ones.
  double HeightAt(double x) const;
};

BrowLine BrowLineOf(const GenericHead &g);

}  // namespace datagen
