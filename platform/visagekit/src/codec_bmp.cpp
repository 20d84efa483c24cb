// Windows BMP, read and written directly: uncompressed 24-bit, and 32-bit
// either plain (B, G, R, A bytes) or with byte-aligned bit fields. Every
// header field is checked against the format and against the file's size
// before a pixel is touched.
#include <array>
#include <cstdlib>

#include "codec.h"
#include "convert.h"

namespace vsk {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr uint32_t kPlainRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

uint32_t U32(const std::vector<uint8_t> &b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t> &b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t> &b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

bool KnownInfoSize(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The byte of a 4-byte pixel that a mask selects: 0..3, -1 for a zero mask,
// -2 for a mask that is not one whole byte.
int MaskByte(uint32_t mask) {
  if (mask == 0) return -1;
  for (int i = 0; i < 4; ++i)
    if (mask == 0xFFu << (8 * i)) return i;
  return -2;
}

// Where R, G, B and A sit in a stored pixel; A is -1 when the file has no
// alpha.
struct Layout {
  std::array<int, 4> byteOf{2, 1, 0, -1};
  int bytesPerPixel = 3;
};

bool ReadMasks(const std::vector<uint8_t> &file, uint32_t infoSize, uint32_t compression,
               uint32_t pixelOffset, Layout &layout) {
  if (compression == kPlainRgb) {
    if (layout.bytesPerPixel == 4) layout.byteOf[3] = 3;
    return true;
  }
  // Bit fields follow a 40-byte header, or lie inside a larger one.
  const size_t at = kFileHeaderBytes + kInfoHeaderBytes;
  const bool hasAlphaMask = compression == kAlphaBitFields || infoSize >= 56;
  const size_t end = at + (hasAlphaMask ? 16 : 12);
  if (end > pixelOffset || end > file.size()) return false;
  for (int c = 0; c < (hasAlphaMask ? 4 : 3); ++c) {
    const int byte = MaskByte(U32(file, at + 4 * c));
    if (byte == -2 || (c < 3 && byte < 0)) return false;
    layout.byteOf[c] = byte;
  }
  for (int c = 0; c < 4; ++c)
    for (int d = c + 1; d < 4; ++d)
      if (layout.byteOf[c] >= 0 && layout.byteOf[c] == layout.byteOf[d]) return false;
  return true;
}

}  // namespace

int32_t DecodeBmp(const std::vector<uint8_t> &file, Image &rgba) {
  if (file.size() < kFileHeaderBytes + kInfoHeaderBytes || file[0] != 'B' || file[1] != 'M')
    return VSK_ERR_FORMAT;
  const uint32_t pixelOffset = U32(file, 10);
  const uint32_t infoSize = U32(file, 14);
  const int64_t width = static_cast<int32_t>(U32(file, 18));
  const int64_t signedHeight = static_cast<int32_t>(U32(file, 22));
  const uint16_t planes = U16(file, 26);
  const uint16_t bits = U16(file, 28);
  const uint32_t compression = U32(file, 30);
  const bool topDown = signedHeight < 0;
  const int64_t height = std::llabs(signedHeight);

  if (!KnownInfoSize(infoSize) || kFileHeaderBytes + infoSize > file.size()) return VSK_ERR_FORMAT;
  if (planes != 1 || (bits != 24 && bits != 32)) return VSK_ERR_FORMAT;
  if (compression != kPlainRgb &&
      !(bits == 32 && (compression == kBitFields || compression == kAlphaBitFields)))
    return VSK_ERR_FORMAT;
  if (width <= 0 || height <= 0 || !SizeAllowed(width, height)) return VSK_ERR_FORMAT;
  if (pixelOffset < kFileHeaderBytes + infoSize) return VSK_ERR_FORMAT;

  Layout layout;
  layout.bytesPerPixel = bits / 8;
  if (!ReadMasks(file, infoSize, compression, pixelOffset, layout)) return VSK_ERR_FORMAT;

  // Rows are padded to 4 bytes; the last row's padding may be missing.
  const int64_t rowBytes = width * layout.bytesPerPixel;
  const int64_t stride = (rowBytes + 3) / 4 * 4;
  if (static_cast<int64_t>(pixelOffset) + stride * (height - 1) + rowBytes >
      static_cast<int64_t>(file.size()))
    return VSK_ERR_FORMAT;

  Image out = MakeImage(static_cast<int32_t>(width), static_cast<int32_t>(height), VSK_MODE_RGBA32);
  bool anyAlpha = false;
  for (int64_t y = 0; y < height; ++y) {
    const int64_t stored = topDown ? y : height - 1 - y;
    const uint8_t *in = file.data() + pixelOffset + stored * stride;
    uint8_t *px = out.pixels.data() + y * width * 4;
    for (int64_t x = 0; x < width; ++x, in += layout.bytesPerPixel, px += 4) {
      for (int c = 0; c < 3; ++c) px[c] = in[layout.byteOf[c]];
      px[3] = layout.byteOf[3] >= 0 ? in[layout.byteOf[3]] : 255;
      anyAlpha = anyAlpha || px[3] != 0;
    }
  }
  // Many writers leave the fourth byte of plain 32-bit pixels at zero: such a
  // file is opaque, not invisible.
  if (!anyAlpha)
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  rgba = std::move(out);
  return VSK_OK;
}

int32_t EncodeBmp(const Image &image, std::vector<uint8_t> &file) {
  if (image.Empty()) return VSK_ERR_EMPTY_IMAGE;
  const bool alpha = image.mode == VSK_MODE_RGBA32;
  const int32_t bytesPerPixel = alpha ? 4 : 3;
  const int64_t stride = (int64_t{image.width} * bytesPerPixel + 3) / 4 * 4;
  const int64_t pixelBytes = stride * image.height;
  const size_t offset = kFileHeaderBytes + kInfoHeaderBytes;
  file.assign(offset + pixelBytes, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<uint32_t>(file.size()));
  Put32(file, 10, static_cast<uint32_t>(offset));
  Put32(file, 14, kInfoHeaderBytes);
  Put32(file, 18, static_cast<uint32_t>(image.width));
  Put32(file, 22, static_cast<uint32_t>(image.height));
  Put16(file, 26, 1);
  Put16(file, 28, static_cast<uint16_t>(bytesPerPixel * 8));
  Put32(file, 30, kPlainRgb);
  Put32(file, 34, static_cast<uint32_t>(pixelBytes));
  Put32(file, 38, 2835);  // 72 dots an inch
  Put32(file, 42, 2835);

  const Image rgba = ConvertImage(image, VSK_MODE_RGBA32);
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t *px = rgba.pixels.data() + static_cast<size_t>(y) * image.width * 4;
    uint8_t *out = file.data() + offset + (image.height - 1 - y) * stride;
    for (int32_t x = 0; x < image.width; ++x, px += 4, out += bytesPerPixel) {
      out[0] = px[2];
      out[1] = px[1];
      out[2] = px[0];
      if (alpha) out[3] = px[3];
    }
  }
  return VSK_OK;
}

}  // namespace vsk
