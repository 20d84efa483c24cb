/*
 * Loads images through the face library's decoder into the packed, top-down RGBA Image, and writes
 * an Image out as an 8-bit RGBA PNG through libpng. LoadImage keeps the library's image in an
 * ImageHandle so it is freed on every throw. It checks the size against the scene limits before
 * allocating, then copies row by row out of the library's view. SavePng holds the file in an
 * owning File and sets a setjmp point, so a libpng error destroys the write structs and becomes a
 * std::runtime_error.
 */
#include "image_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "scene.h"
#include "visagekit/visagekit.h"

namespace mqhost {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE *)>;

// The returned handle closes the stream with fclose when it goes out of scope. A failed fopen
// throws instead of handing back an empty handle.
File Open(const std::string &path, const char *mode) {
  File f(std::fopen(path.c_str(), mode), &std::fclose);
  if (!f) throw std::runtime_error("cannot open \"" + path + "\"");
  return f;
}

// Whether the host can make a world of an image this size.
bool WithinLimits(int32_t width, int32_t height) {
  // The area is formed in 64 bits so that two sides each within kMaxSide cannot overflow int32
  // before it is compared.
  return width <= kMaxSide && height <= kMaxSide && int64_t{width} * height <= kMaxWorldPixels;
}

// Frees a face-library image on every way out.
struct ImageHandle {
  // VSK_NO_IMAGE means nothing to free, so a load that fails before filling the handle leaves the
  // destructor idle.
  VSK_IMAGEHANDLE handle = VSK_NO_IMAGE;
  ~ImageHandle() {
    if (handle != VSK_NO_IMAGE) VSK_FreeImage(handle);
  }
};

}  // namespace

Image LoadImage(const std::string &path) {
  ImageHandle file;
  // Each of the three named results has its own message; any other failure code gives the generic
  // "cannot read".
  switch (VSK_LoadImageFromFileWithAlpha(&file.handle, path.c_str())) {
    case VSK_OK:
      break;
    case VSK_ERR_FILE:
      throw std::runtime_error("cannot open \"" + path + "\"");
    case VSK_ERR_FORMAT:
      throw std::runtime_error("\"" + path + "\" is not a readable PNG, JPEG or BMP image");
    default:
      throw std::runtime_error("cannot read \"" + path + "\"");
  }
  TImageView view{};
  VSK_ViewImagePixels(file.handle, &view);
  // Checked before the resize below, so an oversized file throws before the host allocates its
  // pixel buffer.
  if (!WithinLimits(view.width, view.height))
    throw std::runtime_error("\"" + path + "\" is larger than the host's limits (" +
                             std::to_string(view.width) + " x " + std::to_string(view.height) +
                             ")");
  Image image;
  image.width = view.width;
  image.height = view.height;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  // Copied one row at a time because the view's rows are scanLine bytes apart, while Image rows
  // are packed. For example, width 3 with scanLine 16 copies 12 bytes per row; the source advances
  // 16 bytes and the destination 12.
  for (int32_t y = 0; y < image.height; ++y)
    std::memcpy(&image.rgba[static_cast<size_t>(y) * image.width * 4],
                view.pixels + static_cast<size_t>(y) * view.scanLine,
                static_cast<size_t>(image.width) * 4);
  return image;
}

void SavePng(const std::string &path, const Image &image) {
  File f = Open(path, "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // info is only created when png exists, so one null check covers a failure of either allocation.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("out of memory writing \"" + path + "\"");
  }
  std::vector<png_bytep> rows(image.height);
  // setjmp returns nonzero when libpng reports an error from any png_* call below. Control lands
  // here, the structs are destroyed, and the throw lets File close the stream.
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
  // The flush makes buffered write errors surface as an exception. Otherwise they would be lost
  // when File's deleter calls fclose.
  if (std::fflush(f.get()) != 0) throw std::runtime_error("cannot write \"" + path + "\"");
}

}  // namespace mqhost
