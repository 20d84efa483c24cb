// Three interleaved channels to three planes and back.
#include <cstdint>

#include "detail/checks.h"
#include "detail/rows.h"
#include "layout/copy_rows.h"
#include "primitives/layout.h"

namespace {

using prim::detail::CheckNotNull;
using prim::detail::CheckSize;
using prim::detail::Packed;
using prim::detail::RowAt;
using prim::detail::Rows;
using prim::detail::WalkRows;

// The plane array first, then each plane in order, then the size.
int32_t CheckPlanar(const void *image, const uint8_t *const *planes, TSizei roi) {
  // The plane array is checked before it is indexed for its three plane pointers.
  if (int32_t s = CheckNotNull({image, planes}); s != PRIM_OK) return s;
  if (int32_t s = CheckNotNull({planes[0], planes[1], planes[2]}); s != PRIM_OK) {
    return s;
  }
  return CheckSize(roi);
}

}  // namespace

extern "C" {

// Each row fills the whole row of plane 0, then of plane 1, then of
// plane 2.
int32_t Copy_8u_C3P3(const uint8_t *src, int32_t srcStep, uint8_t *const planes[3], int32_t dstStep,
                     TSizei roi) {
  if (int32_t s = CheckPlanar(src, planes, roi); s != PRIM_OK) return s;
  // Besides back-to-back rows, a single run is used only when srcStep × height is below 160000.
  // Larger images are walked row by row.
  const bool packed = Packed(dstStep, roi.width) && Packed(srcStep, 3LL * roi.width) &&
                      static_cast<int64_t>(srcStep) * roi.height < 160000;
  const Rows rows = WalkRows(roi.width, roi.height, packed);
  for (std::ptrdiff_t y = 0; y < rows.height; ++y) {
    const uint8_t *row = RowAt(src, y, srcStep);
    for (int k = 0; k < 3; ++k) {
      // Plane k takes element k of every pixel, reading from byte k of the row with a stride of 3.
      prim::layout::CopyElements<3, 1, 1>(row + k, RowAt(planes[k], y, dstStep), rows.width);
    }
  }
  return PRIM_OK;
}

int32_t Copy_8u_P3C3(const uint8_t *const planes[3], int32_t srcStep, uint8_t *dst, int32_t dstStep,
                     TSizei roi) {
  // Here dst is the interleaved image, so it fills the image slot of the null check.
  if (int32_t s = CheckPlanar(dst, planes, roi); s != PRIM_OK) return s;
  // All three planes share srcStep, so one test against width covers them.
  const bool packed = Packed(srcStep, roi.width) && Packed(dstStep, 3LL * roi.width);
  const Rows rows = WalkRows(roi.width, roi.height, packed);
  for (std::ptrdiff_t y = 0; y < rows.height; ++y) {
    uint8_t *row = RowAt(dst, y, dstStep);
    const uint8_t *p0 = RowAt(planes[0], y, srcStep);
    const uint8_t *p1 = RowAt(planes[1], y, srcStep);
    const uint8_t *p2 = RowAt(planes[2], y, srcStep);
    for (std::ptrdiff_t x = 0; x < rows.width; ++x) {
      row[3 * x] = p0[x];
      row[3 * x + 1] = p1[x];
      row[3 * x + 2] = p2[x];
    }
  }
  return PRIM_OK;
}

}  // extern "C"
