// Exports: sub-pixel translation, alpha channels and the white fill.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/export_guard.h"
#include "detail/frame_io.h"
#include "detail/pixel_buffer.h"
#include "primitives/primitives.h"
#include "vnr_lib/vnr_lib.h"

using namespace vnr;

namespace {

// The alpha plane of a 32-bit image resized to width x height; a plane of
// zeros for a disabled mask.
std::vector<uint8_t> ResizedAlphaPlane(VSK_IMAGEHANDLE mask, int32_t width, int32_t height) {
  std::vector<uint8_t> resized(static_cast<size_t>(width) * height, 0);
  TPixelBuffer m = LoadRawImage(mask, VSK_MODE_RGBA32);
  std::vector<uint8_t> alpha(m.PixelCount());
  CopyChannelToPlane_8u_C4C1(m.Bytes() + 3, 4 * m.width, alpha.data(), m.width,
                             TSizei{m.width, m.height});
  const double xFactor = (width + 0.4) / m.width;
  const double yFactor = (height + 0.4) / m.height;
  const int interpolation =
      xFactor < 1.0 && yFactor < 1.0 ? PRIM_INTERP_SUPERSAMPLE : PRIM_INTERP_LINEAR;
  const TRecti roi{0, 0, m.width, m.height};
  Resize_8u_C1(alpha.data(), TSizei{m.width, m.height}, m.width, &roi, resized.data(), width,
               TSizei{width, height}, xFactor, yFactor, interpolation);
  return resized;
}

}  // namespace

extern "C" {

int32_t VNR_TranslateImage(VSK_IMAGEHANDLE src, float dx, float dy, VSK_IMAGEHANDLE *out) {
  return common::Guarded([&] {
    if (!out) return VNR_ERR_FAILED;
    const TColourPixels source = ViewRgbaPixels(src);
    const int32_t w = source.width, h = source.height;
    const size_t rowBytes = 4 * static_cast<size_t>(w);
    // The shift covers all but the last column and row, which keep the
    // source's pixels; an image of one column or row has nothing to shift,
    // and an offset with no fraction (not finite) shifts nothing.
    if (w > 1 && h > 1) {
      TPixelBuffer &frame = ThreadFrame(w, h, VSK_MODE_RGBA32);
      const int32_t step = static_cast<int32_t>(rowBytes);
      if (ShiftSubpixel_8u_C4(source.pixels, step, frame.Bytes(), step, TSizei{w - 1, h - 1}, dx,
                              dy) == PRIM_OK) {
        for (int32_t y = 0; y + 1 < h; ++y)
          std::memcpy(frame.Pixel(w - 1, y), source.pixels + y * rowBytes + rowBytes - 4, 4);
        std::memcpy(frame.Row(h - 1), source.pixels + (h - 1) * rowBytes, rowBytes);
        return MakeImage(frame, out) == VSK_OK ? 0 : -1;
      }
    }
    return common::MakeImage(source.pixels, w, h, VSK_MODE_RGBA32, out) == VSK_OK ? 0 : -1;
  });
}

int32_t VNR_MakeAlphaChannel(VSK_IMAGEHANDLE a, bool useMask1, VSK_IMAGEHANDLE mask1, bool useMask2,
                             VSK_IMAGEHANDLE mask2, VSK_IMAGEHANDLE base, VSK_IMAGEHANDLE out) {
  return common::Guarded([&] {
    TPixelBuffer b = LoadRawImage(base, VSK_MODE_RGBA32);
    TPixelBuffer alpha = LoadRawImage(a, VSK_MODE_RGBA32);
    if (!alpha.SameSize(b)) return VNR_ERR_FAILED;
    const VSK_IMAGEHANDLE masks[2] = {mask1, mask2};
    const bool used[2] = {useMask1, useMask2};
    std::vector<uint8_t> planes[2];
    for (int k = 0; k < 2; ++k) {
      if (!used[k]) continue;
      int32_t mw = 0, mh = 0;
      ImageSize(masks[k], &mw, &mh);
      if (mw < 1 || mh < 1) return VNR_ERR_FAILED;  // nothing to resize
      if (!b.Empty()) planes[k] = ResizedAlphaPlane(masks[k], b.width, b.height);
    }
    for (size_t i = 0; i < b.PixelCount(); ++i) {
      uint8_t value = alpha.data[4 * i + 3];
      for (const auto &plane : planes)
        if (!plane.empty()) value = std::max(value, plane[i]);
      uint8_t *p = b.Bytes() + 4 * i;
      p[3] = value;
      if (value == 0) p[0] = p[1] = p[2] = 255;
    }
    WriteBack(b, out);
    return VNR_OK;
  });
}

int32_t VNR_CopyAlphaChannel(VSK_IMAGEHANDLE dst, VSK_IMAGEHANDLE src) {
  return common::Guarded([&] {
    TPixelBuffer s = LoadRawImage(src, VSK_MODE_RGBA32);
    TPixelBuffer d = LoadRawImage(dst, VSK_MODE_RGBA32);
    // Only the rectangle both images cover: a larger src never writes past dst.
    const TSizei common{std::min(s.width, d.width), std::min(s.height, d.height)};
    if (common.width > 0 && common.height > 0) {
      CopyChannel_8u_C4(s.Bytes() + 3, 4 * s.width, d.Bytes() + 3, 4 * d.width, common);
    }
    WriteBack(d, dst);
    return VNR_OK;
  });
}

int32_t VNR_SetWhiteColor(VSK_IMAGEHANDLE *out, int32_t width, int32_t height) {
  return common::Guarded([&] {
    if (!out || width < 1 || height < 1) return VNR_ERR_FAILED;
    TPixelBuffer b = MakePixelBuffer(width, height, VSK_MODE_RGB24);
    std::fill(b.data.begin(), b.data.end(), uint8_t{255});
    return MakeImage(b, out) == VSK_OK ? 0 : -1;
  });
}

}  // extern "C"
