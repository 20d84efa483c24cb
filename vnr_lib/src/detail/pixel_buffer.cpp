#include "detail/pixel_buffer.h"

#include <algorithm>

namespace vnr {

TPixelBuffer MakePixelBuffer(int32_t width, int32_t height, int32_t mode) {
  TPixelBuffer b;
  b.width = std::max(width, 0);
  b.height = std::max(height, 0);
  b.mode = mode;
  b.data.assign(b.PixelCount() * static_cast<size_t>(BytesPerPixel(mode)), 0);
  return b;
}

void ImageSize(VSK_IMAGEHANDLE image, int32_t *width, int32_t *height) {
  *width = 0;
  *height = 0;
  if (image == VSK_NO_IMAGE) return;
  int32_t w = 0, h = 0;
  if (VSK_GetImageWidth(image, &w) != VSK_OK || VSK_GetImageHeight(image, &h) != VSK_OK) return;
  if (w < 1 || h < 1) return;
  *width = w;
  *height = h;
}

TPixelBuffer LoadRawImage(VSK_IMAGEHANDLE image, int32_t mode) {
  TPixelBuffer b;
  ImageSize(image, &b.width, &b.height);
  b.mode = mode;
  if (b.Empty()) return b;
  b.data.resize(b.PixelCount() * static_cast<size_t>(BytesPerPixel(mode)));
  // The face library fills exactly width x height x bytes-per-pixel; a size
  // that disagrees, or a failed read, is treated as no image rather than
  // trusted.
  int32_t bytes = 0;
  if (VSK_GetImageBufferSize(image, &bytes, static_cast<VSK_IMAGEMODE>(mode)) != VSK_OK ||
      static_cast<size_t>(bytes) != b.data.size() ||
      VSK_SaveImageToBuffer(image, b.Bytes(), static_cast<VSK_IMAGEMODE>(mode)) != VSK_OK) {
    return MakePixelBuffer(0, 0, mode);
  }
  return b;
}

TPixelBuffer LoadColourImage(VSK_IMAGEHANDLE image) {
  VSK_IMAGEMODE mode = VSK_MODE_RGB24;
  const bool rgba = image != VSK_NO_IMAGE && VSK_GetImageMode(image, &mode) == VSK_OK &&
                    mode == VSK_MODE_RGBA32;
  return LoadRawImage(image, rgba ? VSK_MODE_RGBA32 : VSK_MODE_RGB24);
}

int32_t MakeImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE *out) {
  if (buffer.Empty()) return VSK_CreateEmptyImage(out);
  return VSK_LoadImageFromBuffer(out, buffer.Bytes(), buffer.width, buffer.height,
                                 buffer.width * BytesPerPixel(buffer.mode),
                                 static_cast<VSK_IMAGEMODE>(buffer.mode));
}

void PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE image) {
  VSK_IMAGEHANDLE temporary = VSK_NO_IMAGE;
  if (MakeImage(buffer, &temporary) != VSK_OK) return;
  VSK_CopyImage(temporary, image);
  VSK_FreeImage(temporary);
}

void PutColourBytes(const TPixelBuffer &rgb, TPixelBuffer *rgba) {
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
