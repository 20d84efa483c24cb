/*
 * Writes an Image to disk, as a PNG through libpng or as a 24-bit BMP built byte by byte in
 * memory. WritePng picks the colour type from the channel count (any count but 1 or 3 becomes
 * RGBA) and streams the packed rows top-down. The file is closed by its unique_ptr when the
 * function returns. WriteBmp builds the two headers and the padded rows in a vector, then writes
 * them in a single call.
 */
#include "image_files.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace datagen {
namespace {

struct FileCloser {
  void operator()(FILE *f) const { std::fclose(f); }
};

// Appends the low `bytes` bytes of value, least significant first, which is the byte order the BMP
// header fields use.
void PutLe(std::vector<uint8_t> &out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

bool WritePng(const std::string &path, const Image &image) {
  const int colourType = image.channels == 1   ? PNG_COLOR_TYPE_GRAY
                         : image.channels == 3 ? PNG_COLOR_TYPE_RGB
                                               : PNG_COLOR_TYPE_RGBA;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng jumps back here on a write error, so its structures are freed and false is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, image.width, image.height, 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Bytes per packed row: a 512-wide RGB image gives 1536.
  const size_t stride = size_t(image.width) * image.channels;
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(&image.pixels[y * stride]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteBmp(const std::string &path, const Image &image) {
  if (image.channels != 3) return false;
  // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to 16.
  const uint32_t rowBytes = (uint32_t(image.width) * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * uint32_t(image.height);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe(out, 14 + 40 + dataBytes, 4);  // file size
  PutLe(out, 0, 4);                    // reserved
  PutLe(out, 14 + 40, 4);              // pixel data offset
  PutLe(out, 40, 4);                   // info header size
  PutLe(out, uint32_t(image.width), 4);
  PutLe(out, uint32_t(image.height), 4);  // positive: rows bottom-up
  PutLe(out, 1, 2);                       // planes
  PutLe(out, 24, 2);                      // bits per pixel
  PutLe(out, 0, 4);                       // no compression
  PutLe(out, dataBytes, 4);
  PutLe(out, 2835, 4);  // 72 dpi
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  // BMP stores the bottom row first and each pixel as blue, green, red, so rows are walked
  // backwards and the channels reversed.
  for (int y = image.height - 1; y >= 0; --y) {
    const uint8_t *row = &image.pixels[size_t(y) * image.width * 3];
    for (int x = 0; x < image.width; ++x) {
      out.push_back(row[3 * x + 2]);
      out.push_back(row[3 * x + 1]);
      out.push_back(row[3 * x]);
    }
    for (uint32_t pad = uint32_t(image.width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
  // The stream's state after the write shows whether opening or writing failed.
  return bool(file);
}

}  // namespace datagen
