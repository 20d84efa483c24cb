#include "strip.h"

#include <cstddef>
#include <cstdint>

namespace demo {

int32_t SaveStrip(const std::vector<VSK_IMAGEHANDLE> &images, double scale, const char *path) {
  VSK_IMAGEHANDLE small = VSK_NO_IMAGE;
  int32_t status = VSK_CreateEmptyImage(&small);
  int32_t w = 0, h = 0, stripWidth = 0;
  std::vector<uint8_t> strip, pixels;
  for (size_t k = 0; k < images.size() && status == VSK_OK; ++k) {
    status = VSK_ResizeImage(images[k], scale, small);
    if (status != VSK_OK) break;
    VSK_GetImageWidth(small, &w);
    VSK_GetImageHeight(small, &h);
    stripWidth = w * static_cast<int32_t>(images.size());
    if (strip.empty()) strip.assign(static_cast<size_t>(stripWidth) * h * 3, 96);
    pixels.resize(static_cast<size_t>(w) * h * 4);
    status = VSK_SaveImageToBuffer(small, pixels.data(), VSK_MODE_RGBA32);
    for (int32_t y = 0; y < h && status == VSK_OK; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t *p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
        uint8_t *q = &strip[(static_cast<size_t>(y) * stripWidth + k * w + x) * 3];
        for (int c = 0; c < 3; ++c)
          q[c] = static_cast<uint8_t>((p[c] * p[3] + q[c] * (255 - p[3])) / 255);
      }
    }
  }
  VSK_FreeImage(small);
  if (status != VSK_OK) return status;
  VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
  status =
      VSK_LoadImageFromBuffer(&out, strip.data(), stripWidth, h, stripWidth * 3, VSK_MODE_RGB24);
  if (status == VSK_OK) status = VSK_SaveImageToFile(out, path);
  VSK_FreeImage(out);
  return status;
}

}  // namespace demo
