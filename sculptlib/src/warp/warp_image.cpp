// The radial-basis image warp: the feature points of an image move onto
// given positions and the rest of the picture follows smoothly.
#include "warp/warp_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "export_guard.h"
#include "numeric.h"
#include "pixel_buffer.h"
#include "primitives/remap.h"
#include "primitives/resize.h"
#include "warp/interpolator.h"
#include "warp/rbf_field.h"

namespace sculpt {

// Evaluates the displacement field on the plan's half-size grid, then stretches it bilinearly to w
// x h. Strides are in bytes, four per float. For a grid of 50 columns and a width of 100, xFactor
// is 2.0. When the grid has no point, both maps are zero.
void TInterpolator::EvaluateMaps(float *mapX, float *mapY, int32_t w, int32_t h) const {
  const FieldPlan plan = PlanField(centres, weights, w, h);
  if (plan.hw < 1 || plan.hh < 1) {
    std::fill(mapX, mapX + int64_t{w} * h, 0.0f);
    std::fill(mapY, mapY + int64_t{w} * h, 0.0f);
    return;
  }
  std::vector<float> fieldX(static_cast<size_t>(plan.hw) * plan.hh), fieldY(fieldX.size());
  EvaluateField(plan, fieldX.data(), fieldY.data());
  const TRecti whole{0, 0, plan.hw, plan.hh};
  const TSizei half{plan.hw, plan.hh};
  const double xFactor = static_cast<double>(w) / plan.hw,
               yFactor = static_cast<double>(h) / plan.hh;
  Resize_32f_C1(fieldX.data(), half, plan.hw * 4, &whole, mapX, w * 4, TSizei{w, h}, xFactor,
                yFactor, PRIM_INTERP_LINEAR);
  Resize_32f_C1(fieldY.data(), half, plan.hw * 4, &whole, mapY, w * 4, TSizei{w, h}, xFactor,
                yFactor, PRIM_INTERP_LINEAR);
}

// Each displacement is source minus destination, stored at the destination point. The map at a
// destination pixel is that pixel plus the interpolated displacement, so it names the source
// position to sample. The four corners get zero displacement, so the picture's corners stay in
// place.
int32_t WarpImage(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE dst, const TPointi *srcPoints,
                  const TPointi *dstPoints, int32_t count, int32_t mode) {
  int32_t w = 0, h = 0;
  VSK_GetImageWidth(src, &w);
  VSK_GetImageHeight(src, &h);
  // The squared diagonal is computed in 64 bits, so a large width or height cannot overflow before
  // the comparison.
  if (int64_t{w} * w + int64_t{h} * h > int64_t{kMaxWarpSquaredDiagonal})
    return SCULPT_ERR_ARGUMENT;
  if (count > 0 && (srcPoints == nullptr || dstPoints == nullptr)) return SCULPT_ERR_ARGUMENT;

  TInterpolator interpolator;
  for (int32_t k = 0; k < count; ++k) {
    // The subtraction runs in 64 bits, so points far apart cannot overflow int32 before the
    // conversion to float.
    interpolator.AddPoint(static_cast<float>(dstPoints[k].x), static_cast<float>(dstPoints[k].y),
                          static_cast<float>(int64_t{srcPoints[k].x} - dstPoints[k].x),
                          static_cast<float>(int64_t{srcPoints[k].y} - dstPoints[k].y));
  }
  const float right = static_cast<float>(w - 1), bottom = static_cast<float>(h - 1);
  interpolator.AddPoint(0, 0, 0, 0);
  interpolator.AddPoint(right, 0, 0, 0);
  interpolator.AddPoint(0, bottom, 0, 0);
  interpolator.AddPoint(right, bottom, 0, 0);
  // A failed solve does not stop the warp: the maps and the image are still made, and only the
  // returned status reports the failure.
  const SolveResult solved = interpolator.Solve();

  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<float> mapX(pixels, 0.0f), mapY(pixels, 0.0f);
  interpolator.EvaluateMaps(mapX.data(), mapY.data(), w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      mapX[static_cast<size_t>(y) * w + x] += static_cast<float>(x);
      mapY[static_cast<size_t>(y) * w + x] += static_cast<float>(y);
    }
  }

  // For a mode outside 0..2 the maps are built but nothing is loaded or stored, and only the
  // solver status is returned.
  if (mode < 0 || mode > 2) return solved == SolveResult::kFailed ? SCULPT_ERR_SOLVER : SCULPT_OK;
  TPixelBuffer source;
  const int32_t loaded = LoadRawImage(source, src, mode);
  if (loaded != SCULPT_OK) return loaded;
  const int32_t b = BytesPerPixel(mode);
  // Pixels whose map point leaves the source stay 0.
  std::vector<uint8_t> result(pixels * b + 1, 0);
  if (pixels > 0) {
    const TRecti all{0, 0, w, h};
    const TSizei size{w, h};
    using RemapEntry =
        int32_t (*)(const uint8_t *, TSizei, int32_t, const TRecti *, const float *, int32_t,
                    const float *, int32_t, uint8_t *, int32_t, TSizei, int32_t);
    // Indexed by mode: 0 is one channel, 1 is three and 2 is four. The check above keeps the index
    // in range.
    const RemapEntry remap[3] = {Remap_8u_C1, Remap_8u_C3, Remap_8u_C4};
    remap[mode](source.Bytes(), size, w * b, &all, mapX.data(), w * 4, mapY.data(), w * 4,
                result.data(), w * b, size, PRIM_INTERP_LINEAR);
  }
  // The destination is written before the solver status is returned, so a caller gets an image
  // even when that status is SCULPT_ERR_SOLVER.
  int32_t status = StoreImage(dst, pixels > 0 ? result.data() : nullptr, w, h, mode);
  if (status != SCULPT_OK) return status;
  return solved == SolveResult::kFailed ? SCULPT_ERR_SOLVER : SCULPT_OK;
}

}  // namespace sculpt

using namespace sculpt;

extern "C" {

SCULPT_API int32_t VSK_WarpImageRBF(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE dst,
                                    const TPointi *srcPoints, const TPointi *dstPoints,
                                    int32_t count, VSK_IMAGEMODE mode) {
  // The mode is read as the plain int it travels as: a caller may pass any
  // value, and only 0, 1 and 2 are modes.
  static_assert(sizeof(VSK_IMAGEMODE) == sizeof(int32_t));
  int32_t rawMode = 0;
  std::memcpy(&rawMode, &mode, sizeof rawMode);
  return Guarded([&] { return WarpImage(src, dst, srcPoints, dstPoints, count, rawMode); });
}
}

SCULPT_API int32_t VSK_MorphImageRB(unsigned int, unsigned int, TPointf *, TPointf *, int,
                                    VSK_IMAGEMODE, float, float, int) {
  return SCULPT_OK;
}
