/*
 * Converts packed pixels between grey, RGB and RGBA: ConvertImage makes an image of the target
 * mode and ConvertPixels fills it, with a plain copy when the modes match.
 */
#include "convert.h"

#include <cstring>

namespace vsk {
namespace {

uint8_t Luma(const uint8_t *rgb) {
  // Example: R 200, G 100, B 50 gives (59800 + 58700 + 5700 + 500) / 1000 = 124.
  return static_cast<uint8_t>((299u * rgb[0] + 587u * rgb[1] + 114u * rgb[2] + 500u) / 1000u);
}

}  // namespace

void ConvertPixels(const Image &image, VSK_IMAGEMODE mode, uint8_t *out) {
  const size_t count = static_cast<size_t>(image.width) * image.height;
  const int32_t inBytes = BytesPerPixel(image.mode);
  const int32_t outBytes = BytesPerPixel(mode);
  const uint8_t *in = image.pixels.data();
  if (image.mode == mode) {
    if (count != 0) std::memcpy(out, in, count * outBytes);
    return;
  }
  for (size_t i = 0; i < count; ++i, in += inBytes, out += outBytes) {
    // Grey output has one byte, so the alpha step below is skipped.
    if (mode == VSK_MODE_GREY8) {
      out[0] = Luma(in);
      continue;
    }
    if (image.mode == VSK_MODE_GREY8) {
      out[0] = out[1] = out[2] = in[0];
    } else {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
    // Alpha is copied only from RGBA input; other sources become opaque.
    if (mode == VSK_MODE_RGBA32) out[3] = image.mode == VSK_MODE_RGBA32 ? in[3] : 255;
  }
}

Image ConvertImage(const Image &image, VSK_IMAGEMODE mode) {
  Image out = MakeImage(image.width, image.height, mode);
  ConvertPixels(image, mode, out.pixels.data());
  return out;
}

}  // namespace vsk
