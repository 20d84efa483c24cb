/*
 * Builds the strip in an RGB buffer pre-filled with the background colour. Each image is resized
 * by scale into one shared scratch image and read back as RGBA. Its window, with corner and size
 * scaled alike, is then alpha-blended into the image's own tile, left to right. The first failing
 * call ends the loop, and its code is returned after the scratch image is freed. Otherwise the
 * buffer is loaded as an RGB image and saved to path.
 */
#include "strip.h"

#include <cmath>
#include <cstddef>

namespace demo {

int32_t SaveStrip(const std::vector<VSK_IMAGEHANDLE> &images, Window window, double scale,
                  const std::array<uint8_t, 3> &background, const char *path) {
  // Rounds to the nearest pixel. Example: scale 0.5 turns a 512-pixel window into 256-pixel tiles,
  // so four images make a 1024 × 256 strip.
  const auto scaled = [scale](int32_t v) { return static_cast<int32_t>(std::lround(v * scale)); };
  const int32_t x0 = scaled(window.x), y0 = scaled(window.y);
  const int32_t tileW = scaled(window.w), tileH = scaled(window.h);
  const auto count = static_cast<int32_t>(images.size());
  const int32_t stripWidth = tileW * count;
  std::vector<uint8_t> strip(static_cast<size_t>(stripWidth) * tileH * 3), pixels;
  for (size_t i = 0; i < strip.size(); ++i) strip[i] = background[i % 3];
  VSK_IMAGEHANDLE small = VSK_NO_IMAGE;
  int32_t status = VSK_CreateEmptyImage(&small);
  for (int32_t k = 0; k < count && status == VSK_OK; ++k) {
    int32_t w = 0, h = 0;
    status = VSK_ResizeImage(images[k], scale, small);
    if (status != VSK_OK) break;
    VSK_GetImageWidth(small, &w);
    VSK_GetImageHeight(small, &h);
    pixels.resize(static_cast<size_t>(w) * h * 4);
    status = VSK_SaveImageToBuffer(small, pixels.data(), VSK_MODE_RGBA32);
    // Composite the window's pixels that lie inside the scaled image.
    for (int32_t y = 0; y < tileH && status == VSK_OK; ++y) {
      for (int32_t x = 0; x < tileW; ++x) {
        const int32_t sx = x0 + x, sy = y0 + y;
        // Window pixels outside the resized image keep the background colour.
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        const uint8_t *p = &pixels[(static_cast<size_t>(sy) * w + sx) * 4];
        uint8_t *q = &strip[(static_cast<size_t>(y) * stripWidth + k * tileW + x) * 3];
        for (int c = 0; c < 3; ++c)
          q[c] = static_cast<uint8_t>((p[c] * p[3] + q[c] * (255 - p[3])) / 255);
      }
    }
  }
  VSK_FreeImage(small);
  if (status != VSK_OK) return status;
  VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
  // The row stride is three bytes per pixel, matching the buffer's layout.
  status = VSK_LoadImageFromBuffer(&out, strip.data(), stripWidth, tileH, stripWidth * 3,
                                   VSK_MODE_RGB24);
  if (status == VSK_OK) status = VSK_SaveImageToFile(out, path);
  VSK_FreeImage(out);
  return status;
}

}  // namespace demo
