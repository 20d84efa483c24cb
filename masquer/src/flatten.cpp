/*
 * Composites an image over white by a round trip through its pixels. FlattenOnWhite reads the
 * image size and exports RGBA bytes. FlattenPixelsOnWhite blends each non-opaque pixel. The bytes
 * are then loaded into a temporary image, which is copied back onto the caller's handle.
 */
#include "flatten.h"

#include <cstddef>
#include <vector>

namespace masquer {
namespace {

// Packed RGBA bytes, pixelCount pixels.
void FlattenPixelsOnWhite(uint8_t *rgba, int64_t pixelCount) {
  for (int64_t i = 0; i < pixelCount; ++i) {
    uint8_t *p = rgba + i * 4;
    // Opaque pixels are skipped, so they stay exactly as they were.
    if (p[3] == 255) continue;
    const float t = static_cast<float>(p[3]) / 255.0f;
    const float white = (1.0f - t) * 255.0f;
    // The cast truncates: alpha 128 gives t ≈ 0.502 and white ≈ 126.998, so a 0 channel becomes
    // 126.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(static_cast<float>(p[c]) * t + white);
    p[3] = 255;
  }
}

}  // namespace

int32_t FlattenOnWhite(VSK_IMAGEHANDLE image) {
  int32_t width = 0, height = 0, bytes = 0;
  int32_t r = VSK_GetImageWidth(image, &width);
  if (r == 0) r = VSK_GetImageHeight(image, &height);
  // An empty image returns r, which is 0 here, and is left untouched.
  if (r != 0 || width == 0 || height == 0) return r;
  r = VSK_GetImageBufferSize(image, &bytes, VSK_MODE_RGBA32);
  if (r != 0) return r;
  std::vector<uint8_t> pixels(static_cast<size_t>(bytes));
  r = VSK_SaveImageToBuffer(image, pixels.data(), VSK_MODE_RGBA32);
  if (r != 0) return r;
  // Widened to 64 bits before multiplying, so width times height cannot overflow int32.
  FlattenPixelsOnWhite(pixels.data(), static_cast<int64_t>(width) * height);
  VSK_IMAGEHANDLE flat = VSK_NO_IMAGE;
  r = VSK_LoadImageFromBuffer(&flat, pixels.data(), width, height, width * 4, VSK_MODE_RGBA32);
  // Copying into the caller's handle keeps that handle valid for the caller; the temporary is
  // freed whether or not the copy ran.
  if (r == 0) r = VSK_CopyImage(flat, image);
  VSK_FreeImage(flat);
  return r;
}

}  // namespace masquer
