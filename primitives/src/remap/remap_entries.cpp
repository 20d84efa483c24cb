// Remap_8u_C1, Remap_8u_C3 and Remap_8u_C4: check, clip the region, choose
// the interpolation the source can support, run one kernel of the table.
#include <algorithm>

#include "detail/checks.h"
#include "primitives/remap.h"
#include "remap/remap_kernels.h"

namespace prim::remap {
namespace {

int32_t RunRemap(Format format, const uint8_t *src, TSizei srcSize, int32_t srcStep,
                 const TRecti *srcRoi, const float *xMap, int32_t xMapStep, const float *yMap,
                 int32_t yMapStep, uint8_t *dst, int32_t dstStep, TSizei dstRoiSize,
                 int32_t interpolation) {
  // 1-5: the checks in their fixed order; the region pointer is tested with
  // the other pointers rather than read blindly.
  if (int32_t st = detail::CheckNotNull({src, dst, xMap, yMap, srcRoi})) return st;
  const TRecti roi = *srcRoi;
  if (srcSize.width < 1 || srcSize.height < 1 || roi.width < 1 || roi.height < 1 ||
      dstRoiSize.width < 1 || dstRoiSize.height < 1 || roi.x < 0 || roi.y < 0)
    return PRIM_BAD_SIZE;
  if (interpolation != PRIM_INTERP_NEAREST && interpolation != PRIM_INTERP_LINEAR &&
      interpolation != PRIM_INTERP_CUBIC)
    return PRIM_BAD_INTERPOLATION;
  if (int32_t st = detail::CheckStepsPositive({srcStep, dstStep, xMapStep, yMapStep})) return st;
  if (roi.x >= srcSize.width || roi.y >= srcSize.height) return PRIM_NO_INTERSECTION;

  // 6-7: the accepted rectangle, inclusive; the clipped extents fit in 32 bits
  // because the origin lies inside the image.
  const int32_t clippedW = std::min(roi.width, srcSize.width - roi.x);
  const int32_t clippedH = std::min(roi.height, srcSize.height - roi.y);
  const int32_t xMin = roi.x, xMax = roi.x + clippedW - 1;
  const int32_t yMin = roi.y, yMax = roi.y + clippedH - 1;

  // 8: linear needs a right and a lower neighbour, cubic a 4 x 4 block, both
  // judged on the whole image so every read stays inside it.
  int32_t mode = interpolation;
  if (srcSize.width == 1 || srcSize.height == 1)
    mode = PRIM_INTERP_NEAREST;
  else if (mode == PRIM_INTERP_CUBIC && (srcSize.width < 4 || srcSize.height < 4))
    mode = PRIM_INTERP_LINEAR;

  const Kernel kernel = KernelTable()[format * 3 + mode / 2];
  kernel(src, srcStep, dst, dstStep, xMap, xMapStep, yMap, yMapStep, dstRoiSize.width,
         dstRoiSize.height, xMin, yMin, xMax, yMax, srcSize.width - 1, srcSize.height - 1);
  return PRIM_OK;
}

}  // namespace
}  // namespace prim::remap

extern "C" {

int32_t Remap_8u_C1(const uint8_t *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                    const float *xMap, int32_t xMapStep, const float *yMap, int32_t yMapStep,
                    uint8_t *dst, int32_t dstStep, TSizei dstRoiSize, int32_t interpolation) {
  return prim::remap::RunRemap(prim::remap::kFormat8uC1, src, srcSize, srcStep, srcRoi, xMap,
                               xMapStep, yMap, yMapStep, dst, dstStep, dstRoiSize, interpolation);
}

int32_t Remap_8u_C3(const uint8_t *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                    const float *xMap, int32_t xMapStep, const float *yMap, int32_t yMapStep,
                    uint8_t *dst, int32_t dstStep, TSizei dstRoiSize, int32_t interpolation) {
  return prim::remap::RunRemap(prim::remap::kFormat8uC3, src, srcSize, srcStep, srcRoi, xMap,
                               xMapStep, yMap, yMapStep, dst, dstStep, dstRoiSize, interpolation);
}

int32_t Remap_8u_C4(const uint8_t *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                    const float *xMap, int32_t xMapStep, const float *yMap, int32_t yMapStep,
                    uint8_t *dst, int32_t dstStep, TSizei dstRoiSize, int32_t interpolation) {
  return prim::remap::RunRemap(prim::remap::kFormat8uC4, src, srcSize, srcStep, srcRoi, xMap,
                               xMapStep, yMap, yMapStep, dst, dstStep, dstRoiSize, interpolation);
}

}  // extern "C"
