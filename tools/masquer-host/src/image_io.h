// Image files of the host: PNG and JPEG in, PNG out, as 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mqhost {

// An 8-bit image, rows top-down and packed, bytes R, G, B, A.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
};

// Reads a PNG or JPEG file (told apart by their first bytes); grey, palette
// and 16-bit PNGs are widened or narrowed to 8-bit RGBA, images without
// alpha get 255. Throws std::runtime_error naming the file on failure.
Image LoadImage(const std::string &path);

// Writes an 8-bit RGBA PNG. Throws std::runtime_error on failure.
void SavePng(const std::string &path, const Image &image);

}  // namespace mqhost
