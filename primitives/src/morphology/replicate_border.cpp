// Border replication of 8-bit ROIs: a bordered copy of a ROI into a larger
// buffer, and the in-place completion of a partly computed image. In both,
// outer pixel (x, y) equals the inner pixel at the clamped position.
#include <cstring>

#include "detail/checks.h"
#include "detail/rows.h"
#include "primitives/morphology.h"

namespace prim::morphology {
namespace {

int32_t CheckFrame(int32_t step1, int32_t step2, TSizei inner, TSizei outer, int32_t top,
                   int32_t left) {
  if (int32_t st = detail::CheckStepsPositive({step1, step2})) return st;
  if (inner.width < 1 || inner.height < 1 || outer.width < 1 || outer.height < 1 || top < 0 ||
      left < 0 || int64_t{outer.width} < int64_t{left} + inner.width ||
      int64_t{outer.height} < int64_t{top} + inner.height)
    return PRIM_BAD_SIZE;
  return PRIM_OK;
}

// Writes `count` copies of the pixel at `pixel` from `out` on.
void RepeatPixel(const uint8_t *pixel, uint8_t *out, int32_t count, int32_t channels) {
  for (int32_t i = 0; i < count; ++i, out += channels)
    for (int32_t c = 0; c < channels; ++c) out[c] = pixel[c];
}

// Fills the left and right margins of one outer row whose inner part (at
// column `left`, innerWidth pixels) is already in place.
void FillMargins(uint8_t *outerRow, int32_t outerWidth, int32_t innerWidth, int32_t left,
                 int32_t channels) {
  uint8_t *first = outerRow + static_cast<ptrdiff_t>(left) * channels;
  uint8_t *last = first + static_cast<ptrdiff_t>(innerWidth - 1) * channels;
  RepeatPixel(first, outerRow, left, channels);
  RepeatPixel(last, last + channels, outerWidth - left - innerWidth, channels);
}

int32_t CopyReplicate(const uint8_t *src, int32_t srcStep, TSizei srcSize, uint8_t *dst,
                      int32_t dstStep, TSizei dstSize, int32_t top, int32_t left,
                      int32_t channels) {
  if (int32_t st = detail::CheckNotNull({src, dst})) return st;
  if (int32_t st = CheckFrame(srcStep, dstStep, srcSize, dstSize, top, left)) return st;
  const size_t outerBytes = static_cast<size_t>(dstSize.width) * channels;
  const size_t innerBytes = static_cast<size_t>(srcSize.width) * channels;
  // 1. The source rows with their margins.
  for (int32_t i = 0; i < srcSize.height; ++i) {
    uint8_t *row = detail::RowAt(dst, top + i, dstStep);
    std::memcpy(row + static_cast<ptrdiff_t>(left) * channels, detail::RowAt(src, i, srcStep),
                innerBytes);
    FillMargins(row, dstSize.width, srcSize.width, left, channels);
  }
  // 2. Rows below repeat the last full row; 3. rows above repeat row `top`.
  const uint8_t *lastRow = detail::RowAt(dst, top + srcSize.height - 1, dstStep);
  for (int32_t y = top + srcSize.height; y < dstSize.height; ++y)
    std::memcpy(detail::RowAt(dst, y, dstStep), lastRow, outerBytes);
  const uint8_t *firstRow = detail::RowAt(dst, top, dstStep);
  for (int32_t y = 0; y < top; ++y)
    std::memcpy(detail::RowAt(dst, y, dstStep), firstRow, outerBytes);
  return PRIM_OK;
}

int32_t FillReplicate(uint8_t *inner, int32_t step, TSizei innerSize, TSizei outerSize, int32_t top,
                      int32_t left, int32_t channels) {
  if (int32_t st = detail::CheckNotNull({inner})) return st;
  if (int32_t st = CheckFrame(step, step, innerSize, outerSize, top, left)) return st;
  uint8_t *origin = detail::RowAt(inner, -top, step) - static_cast<ptrdiff_t>(left) * channels;
  const size_t outerBytes = static_cast<size_t>(outerSize.width) * channels;
  for (int32_t i = 0; i < innerSize.height; ++i)
    FillMargins(detail::RowAt(origin, top + i, step), outerSize.width, innerSize.width, left,
                channels);
  const uint8_t *firstRow = detail::RowAt(origin, top, step);
  for (int32_t y = 0; y < top; ++y)
    std::memcpy(detail::RowAt(origin, y, step), firstRow, outerBytes);
  const uint8_t *lastRow = detail::RowAt(origin, top + innerSize.height - 1, step);
  for (int32_t y = top + innerSize.height; y < outerSize.height; ++y)
    std::memcpy(detail::RowAt(origin, y, step), lastRow, outerBytes);
  return PRIM_OK;
}

}  // namespace
}  // namespace prim::morphology

extern "C" {

int32_t CopyReplicateBorder_8u_C3(const uint8_t *src, int32_t srcStep, TSizei srcSize, uint8_t *dst,
                                  int32_t dstStep, TSizei dstSize, int32_t top, int32_t left) {
  return prim::morphology::CopyReplicate(src, srcStep, srcSize, dst, dstStep, dstSize, top, left,
                                         3);
}

int32_t CopyReplicateBorder_8u_C1(const uint8_t *src, int32_t srcStep, TSizei srcSize, uint8_t *dst,
                                  int32_t dstStep, TSizei dstSize, int32_t top, int32_t left) {
  return prim::morphology::CopyReplicate(src, srcStep, srcSize, dst, dstStep, dstSize, top, left,
                                         1);
}

int32_t FillBorderReplicate_8u_C3I(uint8_t *inner, int32_t step, TSizei innerSize, TSizei outerSize,
                                   int32_t top, int32_t left) {
  return prim::morphology::FillReplicate(inner, step, innerSize, outerSize, top, left, 3);
}

int32_t FillBorderReplicate_8u_C1I(uint8_t *inner, int32_t step, TSizei innerSize, TSizei outerSize,
                                   int32_t top, int32_t left) {
  return prim::morphology::FillReplicate(inner, step, innerSize, outerSize, top, left, 1);
}

}  // extern "C"
