// GaussianFilter_32f_C1: plan the caller's buffer (weights, row-pointer table
// with the vertical border folded in), then run the horizontal pass into the
// intermediate rows and the vertical pass into the destination, row by row.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "detail/border_index.h"
#include "filter/gaussian_layout.h"
#include "primitives/filter.h"

namespace {

constexpr int32_t kBorderFlags = PRIM_BORDER_ROWS_ABOVE | PRIM_BORDER_ROWS_BELOW;

bool BorderIsValid(int32_t border) {
  if (border & ~(0x7 | kBorderFlags)) return false;
  return (border & 0x7) <= PRIM_BORDER_SYMMETRIC;
}

// Centred Gaussian weights normalised by their single-precision sum, added in
// tap order; exp is taken in double and rounded to single.
void GaussianWeights(float sigma, int32_t k, float *w) {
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

// True when region rows filtered in order into a ring of `ring` rows (row t
// in slot t mod ring), each just before the first output that names it,
// are never overwritten while an output still to come names them. A window
// of region rows a .. a + h - 1 (table index = region row) names the rows
// r .. r + k - 1 and is checked at once; only the border windows go entry by
// entry.
template <class RegionOf>
bool RingHolds(const RegionOf &regionOf, int32_t h, int32_t k, int64_t ring) {
  const int32_t a = k / 2;
  int64_t filtered = -1;
  for (int32_t r = 0; r < h; ++r) {
    for (int32_t j = r == 0 ? 0 : k - 1; j < k; ++j) filtered = std::max(filtered, regionOf(r + j));
    if (r >= a && r + k - 1 <= a + h - 1) {
      if (r <= filtered - ring) return false;
      continue;
    }
    for (int32_t j = 0; j < k; ++j) {
      const int64_t t = regionOf(r + j);
      if (t >= 0 && t <= filtered - ring) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int32_t GaussianFilter_32f_C1(const float *src, int32_t srcStep, float *dst,
                                         int32_t dstStep, TSizei roi, int32_t kernelSize,
                                         float sigma, int32_t border, float borderValue,
                                         uint8_t *buffer) {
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
  if (!(sigma > 0.0f) || !(spread > 0.0f) || !std::isfinite(spread)) return PRIM_BAD_ARGUMENT;

  // 1-2: split the border, lay the buffer out.
  const int32_t kind = border & 0x7;
  const bool above = (border & PRIM_BORDER_ROWS_ABOVE) != 0;
  const bool below = (border & PRIM_BORDER_ROWS_BELOW) != 0;
  const int32_t w = roi.width, h = roi.height, k = kernelSize, a = k / 2;
  const prim::filter::GaussianLayout layout(w, h, k);
  const prim::filter::GaussianRegions reg(buffer, layout);

  // 3: weights.
  GaussianWeights(sigma, k, reg.weights);

  // 4: the region row (table index of a filtered source row) each table entry
  // names: its own for the region's rows and the rows read from beyond it
  // when asked for, the vertical border's for the others, -1 for the
  // constant row.
  const int32_t vkind = (h == 1 && kind != PRIM_BORDER_CONSTANT) ? PRIM_BORDER_REPLICATE : kind;
  const auto regionOf = [&](int32_t i) -> int64_t {
    const int32_t v = i - a;
    if ((v >= 0 && v < h) || (v < 0 && above) || (v >= h && below)) return i;
    if (vkind == PRIM_BORDER_CONSTANT) return -1;
    return a + prim::detail::BorderIndex(vkind, v, h);
  };
  if (vkind == PRIM_BORDER_CONSTANT && !(above && below)) Set_32f(borderValue, reg.constRow, w);

  // 5: the filtered rows stay in a ring of k rows when no output names a row
  // the ring has already overwritten, which holds for every border on a
  // region taller than the kernel; else each keeps its own row. Ring rows
  // start on 64-byte boundaries, so the vertical pass reads whole cache
  // lines; the region's rows leave room for that.
  const int64_t pitch = prim::filter::RoundUp(layout.rowFloats, 16);
  const bool inRing =
      k * pitch <= layout.rowCount * layout.rowFloats && RingHolds(regionOf, h, k, k);
  const int64_t ring = inRing ? k : layout.rowCount;
  const int64_t rowPitch = inRing ? pitch : layout.rowFloats;
  float *const rows =
      inRing
          ? reinterpret_cast<float *>((reinterpret_cast<uintptr_t>(reg.rows) + 63) & ~uintptr_t{63})
          : reg.rows;
  auto slot = [&](int64_t t) { return rows + (t % ring) * rowPitch; };
  for (int32_t i = 0; i < h + 2 * a; ++i) {
    const int64_t t = regionOf(i);
    reg.table[i] = t < 0 ? reg.constRow : slot(t);
  }

  // 6-7: the two passes interleaved: each output row's vertical pass runs
  // once the horizontal pass has filtered (in order) every row its taps
  // name, so the filtered rows are read back while in cache. The centre tap
  // names the output's own source row, so dst may be src.
  const int32_t hkind = (w == 1 && kind != PRIM_BORDER_CONSTANT) ? PRIM_BORDER_REPLICATE : kind;
  const auto *first =
      reinterpret_cast<const uint8_t *>(src) - (above ? static_cast<ptrdiff_t>(a) * srcStep : 0);
  const int32_t passRows = h + (above ? a : 0) + (below ? a : 0);
  const int32_t firstRegionRow = above ? 0 : a;
  int32_t filtered = 0;  // rows through the horizontal pass
  int64_t needed = -1;   // the last region row an output so far names
  for (int32_t r = 0; r < h; ++r) {
    for (int32_t j = r == 0 ? 0 : k - 1; j < k; ++j) needed = std::max(needed, regionOf(r + j));
    for (; filtered < passRows && firstRegionRow + filtered <= needed; ++filtered) {
      float *out = slot(firstRegionRow + filtered);
      FilterRowBorder_32f_C1(
          reinterpret_cast<const float *>(first + static_cast<ptrdiff_t>(filtered) * srcStep),
          srcStep, &out, {w, 1}, reg.weights, k, a, hkind, borderValue, reg.rowWork);
    }
    FilterColumn_32f_C1(reg.table + r,
                        reinterpret_cast<float *>(reinterpret_cast<uint8_t *>(dst) +
                                                  static_cast<ptrdiff_t>(r) * dstStep),
                        dstStep, {w, 1}, reg.weights, k, reg.colWork);
  }
  return PRIM_OK;
}
