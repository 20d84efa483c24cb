// Copies between a channel of a 4-channel image and a plane, between two
// channels, and from four channels to three.
#include "detail/checks.h"
#include "detail/simd_rows.h"
#include "layout/copy_rows.h"
#include "primitives/layout.h"

namespace {

using prim::detail::CheckNotNull;
using prim::detail::CheckSize;
using prim::detail::Packed;
using prim::detail::Rows;
using prim::detail::WalkRows;

// Null pointers, then the size: the checks every copy of this file makes.
int32_t CheckCopy(const void *src, const void *dst, TSizei roi) {
  // Null pointers are checked before the size, so a call with both faults returns the null-pointer
  // status.
  if (int32_t s = CheckNotNull({src, dst}); s != PRIM_OK) return s;
  return CheckSize(roi);
}

// Binds one CopyElements shape to the row walk: SrcStride and DstStride are elements per pixel on
// each side, and Elements is how many leading elements of each pixel move.
template <int SrcStride, int DstStride, int Elements>
void Copy(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, Rows rows) {
  prim::layout::WalkRows(src, srcStep, dst, dstStep, rows,
                         prim::layout::CopyElements<SrcStride, DstStride, Elements, uint8_t>);
}

}  // namespace

extern "C" {

int32_t CopyPlaneToChannel_8u_C1C4(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                   int32_t dstStep, TSizei roi) {
  if (int32_t s = CheckCopy(src, dst, roi); s != PRIM_OK) return s;
  // The ROI is walked as one run only when both images have rows back to back: the plane at width
  // bytes a row and the 4-channel image at 4 × width. The 64-bit product keeps 4 × width from
  // overflowing.
  const bool packed = Packed(srcStep, roi.width) && Packed(dstStep, 4LL * roi.width);
  prim::layout::WalkRows(src, srcStep, dst, dstStep, WalkRows(roi.width, roi.height, packed),
                         [](const uint8_t *s, uint8_t *d, std::ptrdiff_t n) {
                           // SpreadBytes4 handles a leading part of the run and returns how many
                           // pixels it wrote. The scalar copy finishes the rest, putting each
                           // source byte at every fourth destination byte.
                           const std::ptrdiff_t done = prim::detail::SpreadBytes4(s, d, n);
                           prim::layout::CopyElements<1, 4, 1>(s + done, d + 4 * done, n - done);
                         });
  return PRIM_OK;
}

int32_t CopyChannelToPlane_8u_C4C1(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                   int32_t dstStep, TSizei roi) {
  if (int32_t s = CheckCopy(src, dst, roi); s != PRIM_OK) return s;
  const bool packed = Packed(dstStep, roi.width) && Packed(srcStep, 4LL * roi.width);
  Copy<4, 1, 1>(src, srcStep, dst, dstStep, WalkRows(roi.width, roi.height, packed));
  return PRIM_OK;
}

int32_t CopyChannel_8u_C4(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                          TSizei roi) {
  if (int32_t s = CheckCopy(src, dst, roi); s != PRIM_OK) return s;
  // Both sides have 4-byte pixels and only one byte of each moves, so rows are never merged. Each
  // ROI row is copied on its own.
  Copy<4, 4, 1>(src, srcStep, dst, dstStep, WalkRows(roi.width, roi.height, false));
  return PRIM_OK;
}

int32_t Copy_8u_C4C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                     TSizei roi) {
  if (int32_t s = CheckCopy(src, dst, roi); s != PRIM_OK) return s;
  // Drops the fourth element: bytes 0..2 of each 4-byte pixel go to consecutive 3-byte pixels, one
  // row at a time.
  Copy<4, 3, 3>(src, srcStep, dst, dstStep, WalkRows(roi.width, roi.height, false));
  return PRIM_OK;
}

}  // extern "C"
