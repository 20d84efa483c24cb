// The half-resolution displacement field of the 2D warp: a plan (integer
// centres, weights, grid size, the kernel route) and two kernels that fill
// it, a plain reference and a fast one that matches it bit for bit.
#pragma once

#include <cstdint>
#include <vector>

#include "sculptlib/sculptlib.h"

namespace sculpt {

struct FieldPlan {
  int32_t w = 0, h = 0;          // image size
  int32_t hw = 0, hh = 0;        // grid size: grid point (i, j) stands for pixel (2i, 2j)
  std::vector<TPointi> centres;  // truncated towards zero
  std::vector<TPointf> weights;
  // True when the kernel table holds the correctly rounded square roots and
  // every squared distance from a centre to a grid point lies inside it: the
  // fast kernel then computes the roots instead of looking them up.
  bool rootsComputable = false;
};

// The plan for a w x h image; uses the first min(centres, weights) pairs.
FieldPlan PlanField(const std::vector<TPointf> &centres, const std::vector<TPointf> &weights,
                    int32_t w, int32_t h);

// Grid point by grid point with table lookups: field[j * hw + i] := the
// kernel sum over the centres from the last to the first, the sampled
// position clamped into the image less a one-pixel border.
void EvaluateFieldReference(const FieldPlan &plan, float *fieldX, float *fieldY);

// The same values, a column at a time with the roots computed in vector
// registers when plan.rootsComputable (else it runs the reference). Columns
// are shared among threads (static schedule); each grid point's sum runs in
// the reference order, so the result is the same for any thread count.
void EvaluateField(const FieldPlan &plan, float *fieldX, float *fieldY);

// True when table[i] == sqrtf(i) for every entry (checked once per load).
bool IsRootTable(const std::vector<float> &table);

}  // namespace sculpt
