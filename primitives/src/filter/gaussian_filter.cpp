// GaussianFilter_32f_C1: plan the caller's buffer (weights, row-pointer table
// with the vertical border folded in), then run the horizontal pass into the
// intermediate rows and the vertical pass into the destination.
#include <cmath>
#include <cstddef>

#include "detail/border_index.h"
#include "filter/gaussian_layout.h"
#include "primitives/filter.h"

namespace {

constexpr int32_t kBorderFlags =
    PRIM_BORDER_ROWS_ABOVE | PRIM_BORDER_ROWS_BELOW;

bool BorderIsValid(int32_t border) {
  if (border & ~(0x7 | kBorderFlags)) return false;
  return (border & 0x7) <= PRIM_BORDER_SYMMETRIC;
}

// Centred Gaussian weights normalised by their single-precision sum, added in
// tap order; exp is taken in double and rounded to single.
void GaussianWeights(float sigma, int32_t k, float* w) {
  const int32_t a = k / 2;
  const float s = (sigma + sigma) * sigma;
  float sum = 0.0f;
  for (int32_t i = 0; i < k; ++i) {
    const int32_t d = i - a;
    const float q = (0.0f - static_cast<float>(d * d)) / s;
    w[i] = static_cast<float>(std::exp(static_cast<double>(q)));
    sum += w[i];
  }
  for (int32_t i = 0; i < k; ++i) w[i] /= sum;
}

}  // namespace

extern "C" int32_t GaussianFilter_32f_C1(const float* src, int32_t srcStep,
                                         float* dst, int32_t dstStep,
                                         TSizei roi, int32_t kernelSize,
                                         float sigma, int32_t border,
                                         float borderValue, uint8_t* buffer) {
  if (!src || !dst || !buffer) return PRIM_NULL_POINTER;
  if (roi.height < 1 || roi.width < 1) return PRIM_BAD_SIZE;
  const int64_t rowBytes = 4 * int64_t{roi.width};
  if (srcStep < rowBytes || dstStep < rowBytes) return PRIM_BAD_STEP;
  if (srcStep % 4 != 0 || dstStep % 4 != 0) return PRIM_BAD_STEP_MULTIPLE;
  if (kernelSize < 3 || kernelSize % 2 == 0) return PRIM_BAD_ARGUMENT;
  if (!BorderIsValid(border)) return PRIM_BAD_ARGUMENT;
  // A sigma whose 2 sigma^2 is zero, infinite or NaN would turn the weights
  // into NaN (0 / 0) or a flat box; it is refused.
  const float spread = (sigma + sigma) * sigma;
  if (!(sigma > 0.0f) || !(spread > 0.0f) || !std::isfinite(spread))
    return PRIM_BAD_ARGUMENT;

  // 1-2: split the border, lay the buffer out.
  const int32_t kind = border & 0x7;
  const bool above = (border & PRIM_BORDER_ROWS_ABOVE) != 0;
  const bool below = (border & PRIM_BORDER_ROWS_BELOW) != 0;
  const int32_t w = roi.width, h = roi.height, k = kernelSize, a = k / 2;
  const prim::filter::GaussianLayout layout(w, h, k);
  const prim::filter::GaussianRegions reg(buffer, layout);

  // 3: weights.
  GaussianWeights(sigma, k, reg.weights);

  // 4: region rows and, when asked for, the rows read from beyond the region.
  auto row = [&](int64_t i) { return reg.rows + i * layout.rowFloats; };
  for (int32_t r = 0; r < h; ++r) reg.table[a + r] = row(a + r);
  if (above)
    for (int32_t i = 0; i < a; ++i) reg.table[i] = row(i);
  if (below)
    for (int32_t i = 0; i < a; ++i) reg.table[a + h + i] = row(a + h + i);

  // 5-6: the other sides alias region rows (or the one constant row) by the
  // vertical border kind; no row is copied.
  const int32_t vkind =
      (h == 1 && kind != PRIM_BORDER_CONSTANT) ? PRIM_BORDER_REPLICATE : kind;
  if (vkind == PRIM_BORDER_CONSTANT && !(above && below))
    Set_32f(borderValue, reg.constRow, w);
  auto virtualRow = [&](int32_t v) {
    return vkind == PRIM_BORDER_CONSTANT
               ? reg.constRow
               : reg.table[a + prim::detail::BorderIndex(vkind, v, h)];
  };
  if (!above)
    for (int32_t v = -a; v < 0; ++v) reg.table[a + v] = virtualRow(v);
  if (!below)
    for (int32_t v = h; v < h + a; ++v) reg.table[a + v] = virtualRow(v);

  // 7-8: horizontal pass over every source row the table needs, in order.
  const int32_t hkind =
      (w == 1 && kind != PRIM_BORDER_CONSTANT) ? PRIM_BORDER_REPLICATE : kind;
  const auto* first = reinterpret_cast<const uint8_t*>(src) -
                      (above ? static_cast<ptrdiff_t>(a) * srcStep : 0);
  const TSizei passSize{w, h + (above ? a : 0) + (below ? a : 0)};
  FilterRowBorder_32f_C1(reinterpret_cast<const float*>(first), srcStep,
                         above ? reg.table : reg.table + a, passSize,
                         reg.weights, k, a, hkind, borderValue, reg.rowWork);

  // 9: vertical pass; every source row is already filtered, so dst may be src.
  FilterColumn_32f_C1(reg.table, dst, dstStep, roi, reg.weights, k,
                      reg.colWork);
  return PRIM_OK;
}
