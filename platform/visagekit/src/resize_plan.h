// The plan of one axis of a resize: for each output pixel the first source
// pixel it reads and one weight per tap, made once before any pixel is
// weighed.
//
// Pixel centres: source pixel j covers [j, j + 1) and has its centre at
// j + 0.5; output pixel i of an axis scaled from n to m pixels covers
// [i n/m, (i + 1) n/m) of the source, centred on source position
// c = (i + 0.5) n/m - 0.5 in pixel indices.
// - Growing (m > n): the grow filter at c, weight f(j - c) for source pixel j.
// - Shrinking (m < n): the shrink filter widened by n/m, weight
//   f((j - c) m/n), so that it averages what the output pixel covers;
//   kArea instead weighs each source pixel by the length of its overlap
//   with [i n/m, (i + 1) n/m).
// - Equal (m = n): one tap of weight 1, a copy.
// Edge rule: a tap before the first or past the last source pixel reads
// that edge pixel, so its weight joins the edge pixel's. The weights of an
// output pixel are divided by their sum, so they sum to one. Taps are
// consecutive source pixels inside the axis, at most `taps` of them; the
// first source pixel never decreases from one output pixel to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resample_filters.h"

namespace vsk {

struct AxisPlan {
  int32_t taps = 0;
  std::vector<int32_t>
      first;  // per output pixel; first + taps <= n, except with kArea (see TapCount)
  std::vector<double> weights;  // taps per output pixel, zero-padded

  const double *WeightsOf(int32_t i) const {
    return weights.data() + static_cast<size_t>(i) * taps;
  }
};

// The filters a resize uses: `grow` where an axis grows, `shrink` where it shrinks.
struct ResizeFilters {
  Filter grow = kResizeGrow;
  Filter shrink = kResizeShrink;
};

// The plan of an axis scaled from n to m pixels (both >= 1).
AxisPlan PlanAxis(int32_t n, int32_t m, const ResizeFilters &filters);

// The taps of output pixel i that lie inside an axis of n pixels.
inline int32_t TapCount(const AxisPlan &plan, int32_t i, int32_t n) {
  return plan.taps < n - plan.first[i] ? plan.taps : n - plan.first[i];
}

}  // namespace vsk
