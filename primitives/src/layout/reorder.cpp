// Channel reordering of 3-channel images in place.
#include "detail/checks.h"
#include "detail/rows.h"
#include "primitives/layout.h"

extern "C" {

int32_t ReorderChannels_8u_C3I(uint8_t *image, int32_t step, TSizei roi, const int32_t order[3]) {
  using namespace prim::detail;
  if (int32_t s = CheckNotNull({image, order}); s != PRIM_OK) return s;
  if (int32_t s = CheckSize(roi); s != PRIM_OK) return s;
  if (int32_t s = CheckStepsPositive({step}); s != PRIM_OK) return s;
  // Each entry must be 0, 1 or 2. Repeats pass, so order {0, 0, 2} copies element 0 into element
  // 1.
  for (int k = 0; k < 3; ++k) {
    if (order[k] < 0 || order[k] > 2) return PRIM_BAD_CHANNEL_ORDER;
  }
  const int32_t o0 = order[0], o1 = order[1], o2 = order[2];
  const Rows rows = WalkRows(roi.width, roi.height, Packed(step, 3LL * roi.width));
  for (std::ptrdiff_t y = 0; y < rows.height; ++y) {
    uint8_t *p = RowAt(image, y, step);
    for (std::ptrdiff_t x = 0; x < rows.width; ++x, p += 3) {
      // The pixel is saved first so the in-place writes read the original elements; order {2, 1,
      // 0} swaps the first and third.
      const uint8_t c[3] = {p[0], p[1], p[2]};
      p[0] = c[o0];
      p[1] = c[o1];
      p[2] = c[o2];
    }
  }
  return PRIM_OK;
}

}  // extern "C"
