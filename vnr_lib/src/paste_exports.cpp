// Exports: pasting a 32-bit picture into another, blended by alpha or with
// its colours matched to the destination.
#include <algorithm>

#include "common/export_guard.h"
#include "detail/pixel_buffer.h"
#include "paste.h"
#include "vnr_lib/vnr_lib.h"

using namespace vnr;

namespace {

// Cuts the destination area that src covers at (x, y) (outside the
// destination: zeros), blends src into it, and puts the overlap back into a
// 24-bit copy of the destination handed out in *out.
int32_t PasteBlended(VSK_IMAGEHANDLE src, int32_t x, int32_t y, VSK_IMAGEHANDLE dst,
                     VSK_IMAGEHANDLE *out, bool alphaOnly, float opacity) {
  if (!out) return VNR_ERR_FAILED;
  TPixelBuffer s = LoadRawImage(src, VSK_MODE_RGBA32);
  TPixelBuffer d = LoadRawImage(dst, VSK_MODE_RGB24);
  TPixelBuffer crop = MakePixelBuffer(s.width, s.height, VSK_MODE_RGB24);
  for (int32_t cy = 0; cy < s.height; ++cy) {
    for (int32_t cx = 0; cx < s.width; ++cx) {
      const int64_t X = int64_t{x} + cx, Y = int64_t{y} + cy;
      if (X < 0 || Y < 0 || X >= d.width || Y >= d.height) continue;
      std::copy_n(d.Bytes() + 3 * (Y * d.width + X), 3,
                  crop.Bytes() + 3 * (static_cast<size_t>(cy) * s.width + cx));
    }
  }
  TPixelBuffer blend;
  if (alphaOnly)
    BlendAlpha(s, crop, &blend, opacity);
  else
    BlendAdjustColors(s, crop, &blend);
  const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(d.width, int64_t{x} + s.width);
  const int64_t y0 = std::max<int64_t>(y, 0),
                y1 = std::min<int64_t>(d.height, int64_t{y} + s.height);
  for (int64_t Y = y0; Y < y1; ++Y)
    for (int64_t X = x0; X < x1; ++X)
      std::copy_n(blend.Bytes() + 3 * ((Y - y) * s.width + (X - x)), 3,
                  d.Bytes() + 3 * (Y * d.width + X));
  return MakeImage(d, out) == VSK_OK ? 0 : -1;
}

}  // namespace

extern "C" {

int32_t VNR_PutImage(VSK_IMAGEHANDLE src, int32_t x, int32_t y, VSK_IMAGEHANDLE dst,
                     VSK_IMAGEHANDLE *out, float opacity) {
  return common::Guarded([&] { return PasteBlended(src, x, y, dst, out, true, opacity); });
}

int32_t VNR_PutImageAdjustColors(VSK_IMAGEHANDLE src, int32_t x, int32_t y, VSK_IMAGEHANDLE dst,
                                 VSK_IMAGEHANDLE, VSK_IMAGEHANDLE *out, float) {
  return common::Guarded([&] { return PasteBlended(src, x, y, dst, out, false, 1.0f); });
}

}  // extern "C"
