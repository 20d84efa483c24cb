#include "image_io.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "scene.h"

namespace mqhost {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE *)>;

File Open(const std::string &path, const char *mode) {
  File f(std::fopen(path.c_str(), mode), &std::fclose);
  if (!f) throw std::runtime_error("cannot open \"" + path + "\"");
  return f;
}

// Whether the host can make a world of an image this size; checked before
// its pixels are allocated.
bool WithinLimits(uint32_t width, uint32_t height) {
  return width <= static_cast<uint32_t>(kMaxSide) && height <= static_cast<uint32_t>(kMaxSide) &&
         uint64_t{width} * height <= static_cast<uint64_t>(kMaxWorldPixels);
}

std::runtime_error TooLarge(uint32_t width, uint32_t height, const std::string &path) {
  return std::runtime_error("\"" + path + "\" is larger than the host's limits (" + std::to_string(width) + " x " +
                            std::to_string(height) + ")");
}

// libpng's warnings (an odd colour profile, say) do not stop the read; they
// are not the user's concern, so they are not printed.
void IgnorePngWarning(png_structp, png_const_charp) {}

Image ReadPng(FILE *f, const std::string &path) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::runtime_error("out of memory reading \"" + path + "\"");
  }
  Image image;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("\"" + path + "\" is not a readable PNG");
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // Every layout becomes 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (!WithinLimits(png_get_image_width(png, info), png_get_image_height(png, info))) {
    std::runtime_error error = TooLarge(png_get_image_width(png, info), png_get_image_height(png, info), path);
    png_destroy_read_struct(&png, &info, nullptr);
    throw error;
  }
  image.width = static_cast<int32_t>(png_get_image_width(png, info));
  image.height = static_cast<int32_t>(png_get_image_height(png, info));
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  rows.resize(image.height);
  for (int32_t y = 0; y < image.height; ++y) rows[y] = &image.rgba[static_cast<size_t>(y) * image.width * 4];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1);
}

Image ReadJpeg(FILE *f, const std::string &path) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  Image image;
  std::vector<uint8_t> row;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    throw std::runtime_error("\"" + path + "\" is not a readable JPEG");
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (!WithinLimits(cinfo.output_width, cinfo.output_height)) {
    std::runtime_error error = TooLarge(cinfo.output_width, cinfo.output_height, path);
    jpeg_destroy_decompress(&cinfo);
    throw error;
  }
  image.width = static_cast<int32_t>(cinfo.output_width);
  image.height = static_cast<int32_t>(cinfo.output_height);
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  row.resize(static_cast<size_t>(image.width) * 3);
  for (int32_t y = 0; y < image.height; ++y) {
    JSAMPROW p = row.data();
    jpeg_read_scanlines(&cinfo, &p, 1);
    uint8_t *dst = &image.rgba[static_cast<size_t>(y) * image.width * 4];
    for (int32_t x = 0; x < image.width; ++x) {
      dst[4 * x + 0] = row[3 * x + 0];
      dst[4 * x + 1] = row[3 * x + 1];
      dst[4 * x + 2] = row[3 * x + 2];
      dst[4 * x + 3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return image;
}

}  // namespace

Image LoadImage(const std::string &path) {
  File f = Open(path, "rb");
  unsigned char magic[8] = {};
  size_t n = std::fread(magic, 1, sizeof magic, f.get());
  std::rewind(f.get());
  if (n == 8 && png_sig_cmp(magic, 0, 8) == 0) return ReadPng(f.get(), path);
  if (n >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) return ReadJpeg(f.get(), path);
  throw std::runtime_error("\"" + path + "\" is neither PNG nor JPEG");
}

void SavePng(const std::string &path, const Image &image) {
  File f = Open(path, "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("out of memory writing \"" + path + "\"");
  }
  std::vector<png_bytep> rows(image.height);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write \"" + path + "\"");
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < image.height; ++y)
    rows[y] = const_cast<png_bytep>(&image.rgba[static_cast<size_t>(y) * image.width * 4]);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(f.get()) != 0) throw std::runtime_error("cannot write \"" + path + "\"");
}

}  // namespace mqhost
