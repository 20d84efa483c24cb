// Row routines that move single channels: AC4 copies, channel to plane,
// and AC4 channel swaps.
#include "layout/copy_rows.h"
#include "primitives/layout_rows.h"

using prim::layout::CopyElements;

extern "C" {

// byteLength counts bytes of the row, so byteLength / 4 pixels are copied and a trailing partial
// pixel is ignored. Elements 0..2 move and each destination's fourth element is left as it was.
void CopyRow_8u_AC4(const uint8_t *src, uint8_t *dst, int32_t byteLength) {
  CopyElements<4, 4, 3>(src, dst, byteLength / 4);
}
// Here the length counts uint16 elements, not bytes, and is again divided by four into pixels.
void CopyRow_16u_AC4(const uint16_t *src, uint16_t *dst, int32_t elementCount) {
  CopyElements<4, 4, 3>(src, dst, elementCount / 4);
}

void CopyChannelRow_8u_C4C1(const uint8_t *src, uint8_t *dst, int32_t count) {
  CopyElements<4, 1, 1>(src, dst, count);
}
void CopyChannelRow_16u_C3C1(const uint16_t *src, uint16_t *dst, int32_t count) {
  CopyElements<3, 1, 1>(src, dst, count);
}
void CopyChannelRow_16u_C4C1(const uint16_t *src, uint16_t *dst, int32_t count) {
  CopyElements<4, 1, 1>(src, dst, count);
}
void CopyChannelRow_32f_C3C1(const float *src, float *dst, int32_t count) {
  CopyElements<3, 1, 1>(src, dst, count);
}
void CopyChannelRow_32f_C4C1(const float *src, float *dst, int32_t count) {
  CopyElements<4, 1, 1>(src, dst, count);
}

// Elements 0 and 2 are swapped and element 1 is copied; element 3 is not written. Both swapped
// values are read before either is written, so src may be dst.
void SwapChannelsRow_8u_AC4(const uint8_t *src, uint8_t *dst, int32_t byteLength) {
  for (int32_t i = 0; i + 4 <= byteLength; i += 4) {
    const uint8_t c0 = src[i], c2 = src[i + 2];
    dst[i + 1] = src[i + 1];
    dst[i] = c2;
    dst[i + 2] = c0;
  }
}

// Each channel pointer is read at the pixel's byte offset i, so all three point into rows of
// 4-byte pixels. Destination element k takes the byte from channels[k].
void ReorderChannelsRow_8u_AC4(const uint8_t *const channels[3], uint8_t *dst, int32_t byteLength) {
  for (int32_t i = 0; i + 4 <= byteLength; i += 4) {
    const uint8_t c0 = channels[0][i], c1 = channels[1][i], c2 = channels[2][i];
    dst[i] = c0;
    dst[i + 1] = c1;
    dst[i + 2] = c2;
  }
}

}  // extern "C"
