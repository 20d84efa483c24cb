// PNG through libpng's simplified interface, which reports failures in its
// image record instead of jumping out of the caller.
#include <png.h>

#include <cstring>

#include "codec.h"

namespace vsk {

namespace {

// Frees libpng's reader state on every way out, a bad_alloc included.
struct PngRecord {
  png_image png;
  PngRecord() {
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
  }
  ~PngRecord() { png_image_free(&png); }
};

}  // namespace

int32_t DecodePng(const std::vector<uint8_t> &file, Image &rgba) {
  PngRecord record;
  png_image &png = record.png;
  if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return VSK_ERR_FORMAT;
  if (png.width == 0 || png.height == 0 || !SizeAllowed(png.width, png.height))
    return VSK_ERR_FORMAT;
  png.format = PNG_FORMAT_RGBA;
  Image out = MakeImage(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height),
                        VSK_MODE_RGBA32);
  if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) return VSK_ERR_FORMAT;
  rgba = std::move(out);
  return VSK_OK;
}

int32_t EncodePng(const Image &image, std::vector<uint8_t> &file) {
  if (image.Empty()) return VSK_ERR_EMPTY_IMAGE;
  PngRecord record;
  png_image &png = record.png;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = image.mode == VSK_MODE_GREY8   ? PNG_FORMAT_GRAY
               : image.mode == VSK_MODE_RGB24 ? PNG_FORMAT_RGB
                                              : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
    return VSK_ERR_FORMAT;
  file.resize(size);
  if (!png_image_write_to_memory(&png, file.data(), &size, 0, image.pixels.data(), 0, nullptr))
    return VSK_ERR_FORMAT;
  file.resize(size);
  return VSK_OK;
}

}  // namespace vsk
