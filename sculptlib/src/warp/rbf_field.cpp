/*
 * Evaluates the 2D radial-basis displacement field on every second pixel, a grid of w / 2 by h / 2
 * points stored row-major. PlanField prepares integer centres and weights once and decides whether
 * the fast path may compute square roots directly instead of looking them up. EvaluateField runs
 * that path over OpenMP threads, one column per iteration, or falls back to the single-threaded
 * reference. Both sum the centres last to first in single precision and clamp each result, so they
 * give the same values.
 */
#include "warp/rbf_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "numeric.h"
#include "state.h"
#include "warp/interpolator.h"

namespace sculpt {

namespace {

// Clamps the sampled position (x + d) into [1, size - 2].
float ClampDisplacement(float d, int32_t x, int32_t size) {
  const float fx = static_cast<float>(x);
  // x 0, size 10, d -3 gives d 1; x 8, d 5 gives d 0. Either way the sample stays inside the
  // border.
  if (fx + d < 1.0f) d = 1.0f - fx;
  if (fx + d > static_cast<float>(size - 2)) d = static_cast<float>(size - 2) - fx;
  return d;
}

// The largest squared distance from c to a grid point of the plan.
uint64_t FarthestSquared(TPointi c, int32_t hw, int32_t hh) {
  // Grid coordinates run from 0 to 2(half - 1), so the farthest point is at an end: c 3 with hw 5
  // gives max(3, 5) = 5.
  const auto far = [](int64_t c, int64_t last) {
    const uint64_t a = static_cast<uint64_t>(std::llabs(c)),
                   b = static_cast<uint64_t>(std::llabs(last - c));
    return std::max(a, b);
  };
  const uint64_t dx = far(c.x, 2 * int64_t{hw - 1}), dy = far(c.y, 2 * int64_t{hh - 1});
  return dx * dx + dy * dy;
}

}  // namespace

bool IsRootTable(const std::vector<float> &table) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] != std::sqrt(static_cast<float>(i))) return false;
  }
  // An empty table counts as not a root table.
  return !table.empty();
}

FieldPlan PlanField(const std::vector<TPointf> &centres, const std::vector<TPointf> &weights,
                    int32_t w, int32_t h) {
  FieldPlan plan;
  plan.w = w, plan.h = h, plan.hw = w / 2, plan.hh = h / 2;
  // Before Solve has produced weights, n is 0, so every sum is 0 before clamping.
  const size_t n = std::min(centres.size(), weights.size());
  plan.weights.assign(weights.begin(), weights.begin() + n);
  plan.centres.resize(n);
  const SculptState &state = State();
  plan.rootsComputable = state.kernelTableIsRoot;
  for (size_t k = 0; k < n; ++k) {
    plan.centres[k] = TPointi{TruncToInt(centres[k].x), TruncToInt(centres[k].y)};
    // A single centre whose farthest grid point lies beyond the table forces the reference path,
    // which uses exact roots there.
    if (FarthestSquared(plan.centres[k], plan.hw, plan.hh) >= state.kernelTable.size()) {
      plan.rootsComputable = false;
    }
  }
  return plan;
}

void EvaluateFieldReference(const FieldPlan &plan, float *fieldX, float *fieldY) {
  for (int32_t i = 0; i < plan.hw; ++i) {
    for (int32_t j = 0; j < plan.hh; ++j) {
      const int32_t x = 2 * i, y = 2 * j;
      float dx = 0, dy = 0;
      for (size_t k = plan.centres.size(); k-- > 0;) {
        // Each difference stays below 2^32 in size, so the squares and
        // their sum fit in 64 unsigned bits for any centre.
        const uint64_t ex = static_cast<uint64_t>(std::llabs(int64_t{x} - plan.centres[k].x));
        const uint64_t ey = static_cast<uint64_t>(std::llabs(int64_t{y} - plan.centres[k].y));
        const float kernel = KernelOfSquaredDistance(ey * ey + ex * ex);
        dx += kernel * plan.weights[k].x;
        dy += kernel * plan.weights[k].y;
      }
      fieldX[static_cast<size_t>(j) * plan.hw + i] = ClampDisplacement(dx, x, plan.w);
      fieldY[static_cast<size_t>(j) * plan.hw + i] = ClampDisplacement(dy, y, plan.h);
    }
  }
}

void EvaluateField(const FieldPlan &plan, float *fieldX, float *fieldY) {
  if (!plan.rootsComputable) {
    EvaluateFieldReference(plan, fieldX, fieldY);
    return;
  }
  const int32_t hw = plan.hw, hh = plan.hh;
#pragma omp parallel
  {
    // Each thread keeps one column of sums, allocated once and refilled for each column.
    std::vector<float> sumX(hh), sumY(hh);
#pragma omp for schedule(static)
    // The static schedule gives each column to a single thread, and each column's sums run in a
    // fixed order. So the output does not depend on the thread count.
    for (int32_t i = 0; i < hw; ++i) {
      std::fill(sumX.begin(), sumX.end(), 0.0f);
      std::fill(sumY.begin(), sumY.end(), 0.0f);
      float *sx = sumX.data(), *sy = sumY.data();
      for (size_t k = plan.centres.size(); k-- > 0;) {
        // Squared distances below the table length (< 2^21) are exact in
        // int32 and in float, and sqrtf of them is the table's entry.
        const int32_t ex = 2 * i - plan.centres[k].x;
        // ex2 is shared by every row of the column.
        const int32_t ex2 = ex * ex, cy = plan.centres[k].y;
        const float wx = plan.weights[k].x, wy = plan.weights[k].y;
        for (int32_t j = 0; j < hh; ++j) {
          const int32_t ey = 2 * j - cy;
          const float kernel = std::sqrt(static_cast<float>(ey * ey + ex2));
          sx[j] += kernel * wx;
          sy[j] += kernel * wy;
        }
      }
      for (int32_t j = 0; j < hh; ++j) {
        fieldX[static_cast<size_t>(j) * hw + i] = ClampDisplacement(sx[j], 2 * i, plan.w);
        fieldY[static_cast<size_t>(j) * hw + i] = ClampDisplacement(sy[j], 2 * j, plan.h);
      }
    }
  }
}

}  // namespace sculpt
