// A plain 8-bit picture and the two file writers the data folder needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 0;             // 1 grey, 3 RGB, 4 RGBA
  std::vector<uint8_t> pixels;  // rows top-down, packed, channels per pixel

  Image() = default;
  Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(size_t(w) * h * c, 0) {}
  uint8_t *At(int x, int y) { return &pixels[(size_t(y) * width + x) * channels]; }
};

// Writes a PNG (grey, RGB or RGBA by the image's channels, 8 bits each).
// Returns false when the file cannot be written.
bool WritePng(const std::string &path, const Image &image);

// Writes an uncompressed 24-bit BMP (BITMAPINFOHEADER, rows bottom-up, each
// row padded to four bytes) from an RGB image. Returns false when the file
// cannot be written or the image is not RGB.
bool WriteBmp(const std::string &path, const Image &image);

}  // namespace datagen
