// Image routines between planar and interleaved layouts, between three and
// four elements a pixel, and the AC4 channel reorder.
#include "detail/rows.h"
#include "layout/copy_rows.h"
#include "primitives/layout_rows.h"

namespace {

using prim::detail::Packed;
using prim::detail::RowAt;
using prim::detail::WalkRows;
using prim::layout::CopyElements;

// C planes into C-element pixels.
template <class T, int C>
void JoinPlanes(const T *const *planes, int32_t srcStep, T *dst, int32_t dstStep, int32_t width,
                int32_t height) {
  // All planes share srcStep. Each destination row is filled one channel at a time, channel c
  // going to element c of every pixel, and rows are never merged.
  for (int32_t y = 0; y < height; ++y) {
    T *row = RowAt(dst, y, dstStep);
    for (int c = 0; c < C; ++c) {
      const T *plane = RowAt(planes[c], y, srcStep);
      for (int32_t x = 0; x < width; ++x) row[C * x + c] = plane[x];
    }
  }
}

// Copies Elements of every SrcStride-element pixel into DstStride-element
// pixels; rows back to back are walked as one.
template <int SrcStride, int DstStride, int Elements, class T>
void CopyPixels(const T *src, int32_t srcStep, T *dst, int32_t dstStep, int32_t width,
                int32_t height) {
  // bytes is one element per pixel across the row. Multiplying by each stride gives each side's
  // row bytes: 16u C4 to C3 at width 100 gives 800 source and 600 destination bytes.
  const int64_t bytes = static_cast<int64_t>(width) * sizeof(T);
  const bool packed = Packed(srcStep, SrcStride * bytes) && Packed(dstStep, DstStride * bytes);
  prim::layout::WalkRows(src, srcStep, dst, dstStep, WalkRows(width, height, packed),
                         CopyElements<SrcStride, DstStride, Elements, T>);
}

}  // namespace

extern "C" {

// The trailing int32 is ignored. The three planes share one step, ss.
void CopyRows_8u_P3C3(const uint8_t *const p[3], int32_t ss, uint8_t *d, int32_t ds, int32_t w,
                      int32_t h, int32_t) {
  JoinPlanes<uint8_t, 3>(p, ss, d, ds, w, h);
}
void CopyRows_8u_P4C4(const uint8_t *const p[4], int32_t ss, uint8_t *d, int32_t ds, int32_t w,
                      int32_t h, int32_t) {
  JoinPlanes<uint8_t, 4>(p, ss, d, ds, w, h);
}
void CopyRows_16u_P3C3(const uint16_t *const p[3], int32_t ss, uint16_t *d, int32_t ds, int32_t w,
                       int32_t h, int32_t) {
  JoinPlanes<uint16_t, 3>(p, ss, d, ds, w, h);
}
void CopyRows_16u_P4C4(const uint16_t *const p[4], int32_t ss, uint16_t *d, int32_t ds, int32_t w,
                       int32_t h, int32_t) {
  JoinPlanes<uint16_t, 4>(p, ss, d, ds, w, h);
}
void CopyRows_32f_P3C3(const float *const p[3], int32_t ss, float *d, int32_t ds, int32_t w,
                       int32_t h, int32_t) {
  JoinPlanes<float, 3>(p, ss, d, ds, w, h);
}
void CopyRows_32f_P4C4(const float *const p[4], int32_t ss, float *d, int32_t ds, int32_t w,
                       int32_t h, int32_t) {
  JoinPlanes<float, 4>(p, ss, d, ds, w, h);
}

// Plane c takes element c of each 4-byte pixel. All four planes share dstStep, and rows are not
// merged.
void CopyRows_8u_C4P4(const uint8_t *src, int32_t srcStep, uint8_t *const planes[4],
                      int32_t dstStep, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t *row = RowAt(src, y, srcStep);
    for (int c = 0; c < 4; ++c) {
      CopyElements<4, 1, 1>(row + c, RowAt(planes[c], y, dstStep), width);
    }
  }
}

void CopyRows_16u_C4C3(const uint16_t *s, int32_t ss, uint16_t *d, int32_t ds, int32_t w,
                       int32_t h) {
  CopyPixels<4, 3, 3>(s, ss, d, ds, w, h);
}
// Three elements go into each 4-element pixel, and the fourth destination element is left as it
// was.
void CopyRows_16u_C3AC4(const uint16_t *s, int32_t ss, uint16_t *d, int32_t ds, int32_t w,
                        int32_t h) {
  CopyPixels<3, 4, 3>(s, ss, d, ds, w, h);
}
void CopyRows_8u_C3AC4(const uint8_t *s, int32_t ss, uint8_t *d, int32_t ds, int32_t w, int32_t h) {
  CopyPixels<3, 4, 3>(s, ss, d, ds, w, h);
}

int32_t ReorderChannelsRows_8u_AC4(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                   int32_t dstStep, int32_t width, int32_t height,
                                   const int32_t order[3]) {
  // order[k] names the source element that goes to destination element k. All three are read
  // before any write, so src and dst may be the same image.
  const int32_t o0 = order[0], o1 = order[1], o2 = order[2];
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t *s = RowAt(src, y, srcStep);
    uint8_t *d = RowAt(dst, y, dstStep);
    for (int32_t x = 0; x < width; ++x, s += 4, d += 4) {
      const uint8_t c0 = s[o0], c1 = s[o1], c2 = s[o2];
      d[0] = c0;
      d[1] = c1;
      d[2] = c2;
    }
  }
  // Returns one row's byte length, 4 × width, rather than a status code.
  return 4 * width;
}

}  // extern "C"
