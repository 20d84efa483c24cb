/*
 * Chooses a decoder from the file's leading bytes, trying PNG, then JPEG, then BMP, and returns
 * its result; a file matching none gives VSK_ERR_FORMAT.
 */
#include <algorithm>

#include "codec.h"

namespace vsk {

int32_t DecodeImageFile(const std::vector<uint8_t> &file, Image &rgba) {
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto startsWith = [&](const uint8_t *magic, size_t n) {
    // The size is tested first, so a shorter file is never read past its end.
    return file.size() >= n && std::equal(magic, magic + n, file.begin());
  };
  static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  static const uint8_t kBmp[] = {'B', 'M'};
  if (startsWith(kPng, sizeof kPng)) return DecodePng(file, rgba);
  if (startsWith(kJpeg, sizeof kJpeg)) return DecodeJpeg(file, rgba);
  if (startsWith(kBmp, sizeof kBmp)) return DecodeBmp(file, rgba);
  return VSK_ERR_FORMAT;
}

}  // namespace vsk
