// PNG through libpng's simplified interface, which reports failures in its
// image record instead of jumping out of the caller.
#include <png.h>

#include <algorithm>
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

uint32_t BigEndian32(const uint8_t *p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Deflate turns at most 1032 bytes out of every compressed byte (a 258-byte
// match in two one-bit codes), so a file whose image data (the IDAT chunks)
// is too short for the pixels its header claims is malformed. Checked
// before the image is made, so a tiny file cannot make a huge one. A chunk
// counts only the bytes the file really holds, whatever its length field
// claims.
bool DataCanFill(const std::vector<uint8_t> &file) {
  constexpr size_t kSignature = 8, kIhdrData = kSignature + 8;
  if (file.size() < kIhdrData + 13) return false;
  const uint64_t width = BigEndian32(&file[kIhdrData]), height = BigEndian32(&file[kIhdrData + 4]);
  const uint64_t depth = file[kIhdrData + 8];
  const uint8_t colourType = file[kIhdrData + 9];
  const uint64_t channels = colourType == 2   ? 3
                            : colourType == 4 ? 2
                            : colourType == 6 ? 4
                                              : 1;  // grey, palette: 1
  uint64_t compressed = 0;
  for (size_t at = kSignature; at + 8 <= file.size();) {
    const uint64_t length = BigEndian32(&file[at]);
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
      compressed += std::min<uint64_t>(length, file.size() - (at + 8));
    if (std::memcmp(&file[at + 4], "IEND", 4) == 0) break;
    at += 12 + length;  // length, type, data, CRC
  }
  // The pixel bits alone, without the filter byte of each row: a bound for
  // interlaced images too.
  const uint64_t pixelBytes = (width * height * channels * depth) / 8;
  return pixelBytes / 1032 <= compressed + 1;
}

}  // namespace

int32_t DecodePng(const std::vector<uint8_t> &file, Image &rgba) {
  PngRecord record;
  png_image &png = record.png;
  if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return VSK_ERR_FORMAT;
  if (png.width == 0 || png.height == 0 || !SizeAllowed(png.width, png.height) ||
      !DataCanFill(file)) {
    return VSK_ERR_FORMAT;
  }
  // Without a gamma chunk, 16-bit samples are sRGB like 8-bit ones, as
  // every viewer shows them (libpng alone would take them as linear).
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  png.format = PNG_FORMAT_RGBA;
  Image out =
      MakeImage(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height), VSK_MODE_RGBA32);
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
