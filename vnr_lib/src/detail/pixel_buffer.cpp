/*
 * Bridges face-library image handles and this library's pixel buffers. Sizes come from both
 * getters, pixels are loaded in a chosen mode, and results go back through the common store or
 * make helpers. PutColourBytes merges 3-byte colour into a 4-byte buffer.
 */
#include "detail/pixel_buffer.h"

#include <algorithm>

namespace vnr {

void ImageSize(VSK_IMAGEHANDLE image, int32_t *width, int32_t *height) {
  *width = 0;
  *height = 0;
  if (image == VSK_NO_IMAGE) return;
  int32_t w = 0, h = 0;
  // Either getter failing, or a size below 1, leaves 0 x 0, so callers see an empty image.
  if (VSK_GetImageWidth(image, &w) != VSK_OK || VSK_GetImageHeight(image, &h) != VSK_OK) return;
  if (w < 1 || h < 1) return;
  *width = w;
  *height = h;
}

TPixelBuffer LoadRawImage(VSK_IMAGEHANDLE image, int32_t mode) {
  // A failed read is treated as no image rather than trusted.
  TPixelBuffer b;
  if (common::LoadRawImage(b, image, mode) != VSK_OK) return MakePixelBuffer(0, 0, mode);
  return b;
}

int32_t WriteBack(const TPixelBuffer &buffer, VSK_IMAGEHANDLE image) {
  return common::StoreImage(image, buffer.Bytes(), buffer.width, buffer.height, buffer.mode);
}

int32_t MakeImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE *out) {
  return common::MakeImage(buffer.Bytes(), buffer.width, buffer.height, buffer.mode, out);
}

void PutColourBytes(const TPixelBuffer &rgb, TPixelBuffer *rgba) {
  // Only the smaller pixel count is copied, so neither buffer is overrun when the sizes differ.
  const size_t n = std::min(rgb.PixelCount(), rgba->PixelCount());
  const uint8_t *s = rgb.Bytes();
  uint8_t *d = rgba->Bytes();
  for (size_t i = 0; i < n; ++i) {
    d[4 * i] = s[3 * i];
    d[4 * i + 1] = s[3 * i + 1];
    d[4 * i + 2] = s[3 * i + 2];
  }
}

}  // namespace vnr
