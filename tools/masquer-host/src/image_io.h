// Image files of the host: PNG, JPEG and BMP in, read by the face library
// (so the host and the effect refuse the same damaged files), PNG out, as
// 8-bit RGBA.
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

// Reads an image file through the face library's decoders (told apart by
// their first bytes; every layout becomes 8-bit RGBA, alpha 255 where the
// file has none). A file cut short, corrupt, or larger than the host's
// limits (scene.h) throws std::runtime_error naming the file.
Image LoadImage(const std::string &path);

// Writes an 8-bit RGBA PNG. Throws std::runtime_error on failure.
void SavePng(const std::string &path, const Image &image);

}  // namespace mqhost
