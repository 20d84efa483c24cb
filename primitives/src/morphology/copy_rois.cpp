// Copy_8u_C3 and Copy_8u_C1: plain ROI copies of packed 8-bit pixels.
#include <cstring>

#include "detail/checks.h"
#include "detail/rows.h"
#include "primitives/morphology.h"

namespace prim::morphology {
namespace {

// Returns the status of the first failing check unchanged. Otherwise it copies roi.height rows of
// width x channels bytes each, locating every row through its own step, so the source and
// destination may use different row padding.
int32_t CopyRoi(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                int32_t channels) {
  if (int32_t st = detail::CheckNotNull({src, dst})) return st;
  if (int32_t st = detail::CheckSize(roi)) return st;
  // The width is widened to size_t before the multiplication, so the row byte count is never an
  // int32 product.
  const size_t rowBytes = static_cast<size_t>(roi.width) * channels;
  for (int32_t y = 0; y < roi.height; ++y)
    std::memcpy(detail::RowAt(dst, y, dstStep), detail::RowAt(src, y, srcStep), rowBytes);
  return PRIM_OK;
}

}  // namespace
}  // namespace prim::morphology

extern "C" {

// Three interleaved 8-bit channels per pixel.
int32_t Copy_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi) {
  return prim::morphology::CopyRoi(src, srcStep, dst, dstStep, roi, 3);
}

// One 8-bit channel per pixel.
int32_t Copy_8u_C1(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi) {
  return prim::morphology::CopyRoi(src, srcStep, dst, dstStep, roi, 1);
}

}  // extern "C"
