/*
 * Decodes 24- and 32-bit BMP files into RGB frames stored top row first. ReadBmp measures the
 * stream and reads one fixed block large enough for the largest header plus the bit-field masks.
 * CheckHeaders then validates every field against the file length and fills a Layout. Only after
 * that are the frame and one row buffer allocated. Each stored row is read in turn, moved into
 * place when the file is bottom-up, and its blue-green-red bytes are swapped to red-green-blue,
 * dropping any fourth byte.
 */
#include "bmp_reader.h"

#include <cstdio>
#include <memory>

namespace flipreel {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kMaxInfoHeaderSize = 124;
constexpr uint32_t kBitFieldsSize = 12;  // three masks after a 40-byte header
constexpr int64_t kMaxSide = 65535;      // the largest side a GIF can hold
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitFields = 3;

// Little-endian readers for header fields; I32 reads the same four bytes as signed, which width
// and height need.
uint16_t U16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t *p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t I32(const uint8_t *p) { return int32_t(U32(p)); }

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool IsKnownInfoHeaderSize(uint32_t size) {
  // Only these info header lengths are accepted; any other value is refused before its fields are
  // read.
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The layout of the pixel rows, taken from checked header fields.
struct Layout {
  int32_t width = 0;
  int32_t height = 0;  // rows, always positive
  bool topDown = false;
  uint32_t bytesPerPixel = 0;
  uint64_t stride = 0;  // bytes per row, padded to 4
  uint64_t offset = 0;  // file offset of the first stored row
};

// Checks the two headers in `head` (all bytes up to the end of the info
// header and, for a 40-byte header with bit fields, the masks) against the
// file's length, and fills the layout.
BmpStatus CheckHeaders(const uint8_t *head, size_t headLength, uint64_t fileLength,
                       Layout &layout) {
  // Enough bytes for the file header and the info header's size field; the full info header length
  // is checked once that size is known.
  if (headLength < kFileHeaderSize + 4) return BmpStatus::kTruncated;
  if (head[0] != 'B' || head[1] != 'M') return BmpStatus::kBadSignature;
  // The stated size may be smaller than the file, but never larger.
  if (U32(head + 2) > fileLength) return BmpStatus::kBadFileSize;
  if (U16(head + 6) != 0 || U16(head + 8) != 0) return BmpStatus::kBadReserved;
  const uint32_t pixelOffset = U32(head + 10);

  const uint8_t *info = head + kFileHeaderSize;
  const uint32_t infoSize = U32(info);
  if (!IsKnownInfoHeaderSize(infoSize)) return BmpStatus::kBadHeaderSize;
  if (headLength < kFileHeaderSize + infoSize) return BmpStatus::kTruncated;

  const int64_t width = I32(info + 4);
  const int64_t rawHeight = I32(info + 8);
  // A negative height marks a top-down file; the sides are held in 64 bits so that negating
  // INT32_MIN cannot overflow.
  const int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    return BmpStatus::kBadDimensions;
  if (U16(info + 12) != 1) return BmpStatus::kBadPlanes;
  const uint16_t bitCount = U16(info + 14);
  if (bitCount != 24 && bitCount != 32) return BmpStatus::kBadBitCount;

  const uint32_t compression = U32(info + 16);
  uint64_t masksEnd = kFileHeaderSize + infoSize;
  if (compression == kCompressionBitFields) {
    if (bitCount != 32) return BmpStatus::kBadCompression;
    // The masks start at byte 40 of the info header, whether they follow a 40-byte header or
    // belong to a longer one, and must select red, green and blue as bytes 2, 1 and 0.
    const uint8_t *masks = info + 40;
    if (infoSize == 40) {
      if (headLength < kFileHeaderSize + infoSize + kBitFieldsSize) return BmpStatus::kTruncated;
      masksEnd += kBitFieldsSize;
    }
    if (U32(masks) != 0x00FF0000u || U32(masks + 4) != 0x0000FF00u || U32(masks + 8) != 0x000000FFu)
      return BmpStatus::kBadCompression;
  } else if (compression != kCompressionRgb) {
    return BmpStatus::kBadCompression;
  }

  // Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, which rounds up to 96
  // bits, or 12 bytes.
  const uint64_t stride = (uint64_t(width) * bitCount + 31) / 32 * 4;
  const uint64_t pixelBytes = stride * uint64_t(height);
  const uint32_t imageSize = U32(info + 20);
  // Zero is allowed because uncompressed files may leave the size unset.
  if (imageSize != 0 && imageSize < pixelBytes) return BmpStatus::kBadImageSize;

  // 24- and 32-bit files may carry an optional colour table after the
  // headers; it is skipped but must lie before the pixels.
  const uint32_t coloursUsed = U32(info + 32);
  const uint32_t coloursImportant = U32(info + 36);
  if (coloursUsed > 256 || coloursImportant > coloursUsed) return BmpStatus::kBadColourCount;

  // The pixels must start after the headers, any masks and the colour table: a 40-byte header with
  // no colours needs an offset of at least 54.
  if (pixelOffset < masksEnd + uint64_t(coloursUsed) * 4) return BmpStatus::kBadPixelOffset;
  // Summed in 64 bits so a large offset cannot wrap round the length test; this is what bounds the
  // allocation in ReadBmp.
  if (pixelOffset + pixelBytes > fileLength) return BmpStatus::kBadPixelOffset;

  layout.width = int32_t(width);
  layout.height = int32_t(height);
  layout.topDown = rawHeight < 0;
  layout.bytesPerPixel = bitCount / 8;
  layout.stride = stride;
  layout.offset = pixelOffset;
  return BmpStatus::kOk;
}

}  // namespace

const char *BmpStatusText(BmpStatus status) {
  switch (status) {
    case BmpStatus::kOk:
      return "ok";
    case BmpStatus::kCannotOpen:
      return "cannot open or read the file";
    case BmpStatus::kTruncated:
      return "file is truncated";
    case BmpStatus::kBadSignature:
      return "not a BMP file";
    case BmpStatus::kBadFileSize:
      return "file size field exceeds the file";
    case BmpStatus::kBadReserved:
      return "reserved field is not zero";
    case BmpStatus::kBadHeaderSize:
      return "unknown info header size";
    case BmpStatus::kBadDimensions:
      return "bad width or height";
    case BmpStatus::kBadPlanes:
      return "planes is not 1";
    case BmpStatus::kBadBitCount:
      return "bits per pixel is not 24 or 32";
    case BmpStatus::kBadCompression:
      return "unsupported compression";
    case BmpStatus::kBadImageSize:
      return "image size field too small";
    case BmpStatus::kBadColourCount:
      return "bad colour count";
    case BmpStatus::kBadPixelOffset:
      return "pixel data outside the file";
  }
  return "unknown status";
}

BmpStatus ReadBmpFile(const char *path, Bitmap &out) {
  File file(std::fopen(path, "rb"));
  if (!file) return BmpStatus::kCannotOpen;
  return ReadBmp(file.get(), out);
}

BmpStatus ReadBmp(std::FILE *file, Bitmap &out) {
  if (std::fseek(file, 0, SEEK_END) != 0) return BmpStatus::kCannotOpen;
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return BmpStatus::kCannotOpen;
  const uint64_t fileLength = uint64_t(end);

  // Zero-filled so fields beyond a short read are 0 rather than stale bytes; headLength tells
  // CheckHeaders how much was really read.
  uint8_t head[kFileHeaderSize + kMaxInfoHeaderSize + kBitFieldsSize] = {};
  const size_t headLength = std::fread(head, 1, sizeof head, file);
  Layout layout;
  if (const BmpStatus status = CheckHeaders(head, headLength, fileLength, layout);
      status != BmpStatus::kOk)
    return status;

  // The rows lie inside the file (checked above), so this allocation is
  // bounded by the file's own length.
  Bitmap frame;
  frame.width = layout.width;
  frame.height = layout.height;
  frame.rgb.resize(size_t(layout.width) * size_t(layout.height) * 3);
  std::vector<uint8_t> row(layout.stride);
  // The offset plus the rows is at most the file length, which ftell gave as a long, so the cast
  // keeps the value.
  if (std::fseek(file, long(layout.offset), SEEK_SET) != 0) return BmpStatus::kCannotOpen;
  for (int32_t stored = 0; stored < layout.height; ++stored) {
    if (std::fread(row.data(), 1, row.size(), file) != row.size()) return BmpStatus::kTruncated;
    // Bottom-up files store the last row first: with height 4, stored row 0 goes to y 3.
    const int32_t y = layout.topDown ? stored : layout.height - 1 - stored;
    uint8_t *dst = frame.rgb.data() + size_t(y) * size_t(layout.width) * 3;
    const uint8_t *src = row.data();
    // src advances by 3 or 4 bytes, so a 32-bit pixel's fourth byte is skipped; padding at the end
    // of a row is never copied.
    for (int32_t x = 0; x < layout.width; ++x, src += layout.bytesPerPixel, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  // Assigned only here, so every failure above leaves `out` as it was.
  out = std::move(frame);
  return BmpStatus::kOk;
}

}  // namespace flipreel
