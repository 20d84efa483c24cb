// Masked set and copy of rows: a pixel is written where its mask byte is
// not 0.
#include "primitives/layout_rows.h"

namespace {

// Writes source pixel i * SrcPixels (0 for a set: the one value pixel) to
// destination pixel i where mask[i] is not 0; C elements a pixel.
template <class T, int C, int SrcPixels>
void WriteMasked(const T *src, T *dst, int32_t count, const uint8_t *mask) {
  for (int32_t i = 0; i < count; ++i) {
    if (mask[i] == 0) continue;
    for (int c = 0; c < C; ++c) dst[i * C + c] = src[i * SrcPixels * C + c];
  }
}

}  // namespace

extern "C" {

void SetMaskedRow_8u_C1(const uint8_t *v, uint8_t *d, int32_t n, const uint8_t *m) {
  WriteMasked<uint8_t, 1, 0>(v, d, n, m);
}
void SetMaskedRow_8u_C3(const uint8_t *v, uint8_t *d, int32_t n, const uint8_t *m) {
  WriteMasked<uint8_t, 3, 0>(v, d, n, m);
}
void SetMaskedRow_16u_C1(const uint16_t *v, uint16_t *d, int32_t n, const uint8_t *m) {
  WriteMasked<uint16_t, 1, 0>(v, d, n, m);
}
void SetMaskedRow_16u_C3(const uint16_t *v, uint16_t *d, int32_t n, const uint8_t *m) {
  WriteMasked<uint16_t, 3, 0>(v, d, n, m);
}
void SetMaskedRow_32f_C1(const float *v, float *d, int32_t n, const uint8_t *m) {
  WriteMasked<float, 1, 0>(v, d, n, m);
}
void SetMaskedRow_32f_C3(const float *v, float *d, int32_t n, const uint8_t *m) {
  WriteMasked<float, 3, 0>(v, d, n, m);
}
void CopyMaskedRow_8u_C1(const uint8_t *s, uint8_t *d, int32_t n, const uint8_t *m) {
  WriteMasked<uint8_t, 1, 1>(s, d, n, m);
}
void CopyMaskedRow_8u_C3(const uint8_t *s, uint8_t *d, int32_t n, const uint8_t *m) {
  WriteMasked<uint8_t, 3, 1>(s, d, n, m);
}
void CopyMaskedRow_16u_C1(const uint16_t *s, uint16_t *d, int32_t n, const uint8_t *m) {
  WriteMasked<uint16_t, 1, 1>(s, d, n, m);
}
void CopyMaskedRow_16u_C3(const uint16_t *s, uint16_t *d, int32_t n, const uint8_t *m) {
  WriteMasked<uint16_t, 3, 1>(s, d, n, m);
}
void CopyMaskedRow_32f_C1(const float *s, float *d, int32_t n, const uint8_t *m) {
  WriteMasked<float, 1, 1>(s, d, n, m);
}
void CopyMaskedRow_32f_C3(const float *s, float *d, int32_t n, const uint8_t *m) {
  WriteMasked<float, 3, 1>(s, d, n, m);
}

}  // extern "C"
