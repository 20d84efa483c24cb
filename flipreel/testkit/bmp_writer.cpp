/*
 * Builds an uncompressed BMP in memory and writes byte buffers to disk. EncodeBmp emits the
 * 14-byte file header and the 40-byte info header, then the rows from bottom to top in
 * blue-green-red order, each padded to a multiple of four bytes.
 */
#include "bmp_writer.h"

#include <cstdio>

namespace flipreel::testkit {
namespace {

// BMP fields are little endian.
void Put16(std::vector<uint8_t> &out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t> &out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Bitmap &frame, int bitCount) {
  const uint32_t bytesPerPixel = uint32_t(bitCount) / 8;
  // Rounds the row length up to four bytes. For example, width 5 at 24 bits is 15 bytes, which
  // becomes 16.
  const uint32_t stride = (uint32_t(frame.width) * bytesPerPixel + 3) / 4 * 4;
  const uint32_t pixelBytes = stride * uint32_t(frame.height);
  std::vector<uint8_t> out;
  out.reserve(54 + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + pixelBytes);
  Put32(out, 0);
  // The pixel data starts right after the 14 + 40 header bytes.
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, uint32_t(frame.width));
  Put32(out, uint32_t(frame.height));
  Put16(out, 1);
  Put16(out, uint32_t(bitCount));
  // A compression value of 0 means uncompressed rows.
  Put32(out, 0);
  Put32(out, pixelBytes);
  // These are the horizontal and vertical resolution fields, in pixels per metre.
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int32_t y = frame.height - 1; y >= 0; --y) {
    const uint8_t *p = frame.Row(y);
    for (int32_t x = 0; x < frame.width; ++x, p += 3) {
      // BMP stores each pixel as blue, green, red; 32-bit output adds an opaque alpha byte.
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
      if (bytesPerPixel == 4) out.push_back(255);
    }
    for (uint32_t pad = uint32_t(frame.width) * bytesPerPixel; pad < stride; ++pad)
      out.push_back(0);
  }
  return out;
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // An empty buffer skips fwrite and counts as written.
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered data may only fail to reach the file at close, so fclose decides success as well.
  return std::fclose(f) == 0 && written;
}

}  // namespace flipreel::testkit
