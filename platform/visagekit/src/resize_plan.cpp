// The axis plans of the resize: each rule a small function.
#include "resize_plan.h"

#include <algorithm>
#include <cmath>

namespace vsk {
namespace {

// An equal axis copies: one tap of weight 1.
AxisPlan PlanCopy(int32_t n) {
  AxisPlan plan;
  plan.taps = 1;
  plan.first.resize(n);
  for (int32_t i = 0; i < n; ++i) plan.first[i] = i;
  plan.weights.assign(n, 1.0);
  return plan;
}

// Area averaging: the overlap of [j, j + 1) with [i n/m, (i + 1) n/m),
// divided by n/m.
AxisPlan PlanArea(int32_t n, int32_t m) {
  AxisPlan plan;
  const double scale = static_cast<double>(n) / m;
  plan.taps = static_cast<int32_t>(std::ceil(scale)) + 1;
  plan.first.resize(m);
  plan.weights.assign(static_cast<size_t>(m) * plan.taps, 0.0);
  for (int32_t i = 0; i < m; ++i) {
    const double lo = static_cast<double>(i) * n / m;
    const double hi = static_cast<double>(i + 1) * n / m;
    const int32_t j0 = static_cast<int32_t>(std::floor(lo));
    const int32_t j1 = std::min<int32_t>(static_cast<int32_t>(std::ceil(hi)), n);
    plan.first[i] = j0;
    double *w = plan.weights.data() + static_cast<size_t>(i) * plan.taps;
    for (int32_t j = j0; j < j1 && j - j0 < plan.taps; ++j)
      w[j - j0] = (std::min<double>(hi, j + 1) - std::max<double>(lo, j)) / scale;
  }
  return plan;
}

// The filter sampled at the output pixels' centres, widened by n/m when
// shrinking; edge taps folded onto the edge pixels, weights normalised.
AxisPlan PlanFilter(int32_t n, int32_t m, Filter filter) {
  AxisPlan plan;
  const double widen = std::max(1.0, static_cast<double>(n) / m);
  const double support = FilterSupport(filter) * widen;
  // Whole pixels strictly inside a window of 2 support: at most ceil(2 support).
  const int32_t window = static_cast<int32_t>(std::ceil(2.0 * support));
  plan.taps = std::min(n, window);
  plan.first.resize(m);
  plan.weights.assign(static_cast<size_t>(m) * plan.taps, 0.0);
  for (int32_t i = 0; i < m; ++i) {
    const double c = (i + 0.5) * n / m - 0.5;
    const int32_t lo = static_cast<int32_t>(std::floor(c - support)) + 1;
    const int32_t hi = std::min(static_cast<int32_t>(std::ceil(c + support)) - 1, lo + window - 1);
    const int32_t first = std::clamp(lo, 0, n - plan.taps);
    double *w = plan.weights.data() + static_cast<size_t>(i) * plan.taps;
    double sum = 0.0;
    for (int32_t j = lo; j <= hi; ++j) {
      const double weight = FilterWeight(filter, (j - c) / widen);
      w[std::clamp(j, 0, n - 1) - first] += weight;
      sum += weight;
    }
    for (int32_t k = 0; k < plan.taps; ++k) w[k] /= sum;
    plan.first[i] = first;
  }
  return plan;
}

}  // namespace

AxisPlan PlanAxis(int32_t n, int32_t m, const ResizeFilters &filters) {
  if (m == n) return PlanCopy(n);
  if (m < n && filters.shrink == Filter::kArea) return PlanArea(n, m);
  return PlanFilter(n, m, m < n ? filters.shrink : filters.grow);
}

}  // namespace vsk
