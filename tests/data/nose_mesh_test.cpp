// The face grid where it meets the nose: the grid's rays from the head's
// centre run nearly along the underside of the nose tip, so its shape
// decides how many rows cover that underside.
#include <gtest/gtest.h>

#include <cmath>

#include "face_grid.h"

namespace datatest {
namespace {

namespace grid = datagen::grid;

// Under the tip, every two rows in the columns of the tip meet the head at
// depths less than a fifth of a unit apart: a row that slid off the tip
// onto the lip far behind would leave one long quad across the underside,
// whose texels come from a thin strip of the photo; a turned head shows it
// smeared, its edge against the lip in steps.
TEST(NoseMesh, RowsCoverTheUndersideOfTheTipInShortSteps) {
  for (int k = -3; k <= 3; ++k) {
    SCOPED_TRACE("column " + std::to_string(k));
    int tip = 0;
    for (int row = 0; row < grid::kUpperLipRow; ++row) {
      if (grid::NeutralSurface(row, k).z > grid::NeutralSurface(tip, k).z) tip = row;
    }
    for (int row = tip; row < grid::kUpperLipRow; ++row) {
      const double step =
          std::fabs(grid::NeutralSurface(row + 1, k).z - grid::NeutralSurface(row, k).z);
      EXPECT_LT(step, 0.2) << "rows " << row << " and " << row + 1;
    }
  }
}

}  // namespace
}  // namespace datatest
