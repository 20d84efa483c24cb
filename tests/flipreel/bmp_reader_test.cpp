/*
 * Exercises the BMP reader through temporary files: frames from the test kit's encoder are read
 * back in both row orders and both bit depths, with bit-field masks, and with single header
 * fields, lengths or random header bytes changed. ReadBytes is the shared path; it puts the bytes
 * in an anonymous temporary file and hands the open stream to ReadBmp. The refusal table pairs
 * each corrupted field with the exact status expected and checks that the output bitmap is left as
 * it was. The mutation loop drives the fuzz entry point with seeded edits of the first 54 bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "bmp_reader.h"
#include "bmp_writer.h"
#include "synthetic_frames.h"

// The mutation test calls this entry directly, so every mutated file also passes through its own
// size checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace flipreel {
namespace {

using testkit::EncodeBmp;
using testkit::WriteFile;

// Stores v little-endian over four existing bytes; it indexes rather than appends, so bytes must
// already hold at + 4 entries. E.g. v = 66 at 10 writes 0x42, 0, 0, 0.
void Put32(std::vector<uint8_t> &bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void.
BmpStatus ReadBytes(const std::vector<uint8_t> &bytes, Bitmap &out) {
  std::FILE *file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  // A zero-length vector writes nothing, giving the empty file that the first truncation case
  // needs.
  if (!bytes.empty()) {
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  }
  const BmpStatus status = ReadBmp(file, out);
  std::fclose(file);
  return status;
}

// Odd width so that every row carries padding.
const Bitmap kFrame = testkit::HeadFrame(7, 5, 0);

TEST(BmpReader, ReadsBottomUpAndTopDownIn24And32Bits) {
  for (int bitCount : {24, 32}) {
    std::vector<uint8_t> bytes = EncodeBmp(kFrame, bitCount);
    Bitmap read;
    ASSERT_EQ(ReadBytes(bytes, read), BmpStatus::kOk) << bitCount;
    EXPECT_EQ(read.width, kFrame.width);
    EXPECT_EQ(read.height, kFrame.height);
    EXPECT_EQ(read.rgb, kFrame.rgb) << bitCount;

    // Top-down: negative height with the rows in file order reversed.
    const size_t stride = (size_t(kFrame.width) * size_t(bitCount) / 8 + 3) / 4 * 4;
    // The first 54 bytes are the 14-byte file header and the 40-byte info header; the encoder's
    // pixel rows start right after them.
    std::vector<uint8_t> flipped(bytes.begin(), bytes.begin() + 54);
    for (int32_t row = kFrame.height - 1; row >= 0; --row)
      flipped.insert(flipped.end(), bytes.begin() + std::ptrdiff_t(54 + size_t(row) * stride),
                     bytes.begin() + std::ptrdiff_t(54 + size_t(row + 1) * stride));
    // Offset 22 holds the height; a negative value, stored in two's complement, marks rows stored
    // top first.
    Put32(flipped, 22, uint32_t(-kFrame.height));
    ASSERT_EQ(ReadBytes(flipped, read), BmpStatus::kOk);
    EXPECT_EQ(read.rgb, kFrame.rgb) << bitCount;
  }
}

TEST(BmpReader, Reads32BitBitFieldsWithTheStandardMasks) {
  std::vector<uint8_t> bytes = EncodeBmp(kFrame, 32);
  // Compression 3 selects bit fields; the 12 mask bytes go right after the 40-byte header, so the
  // file size at 2 and the pixel offset at 10 (54 + 12 = 66) are rewritten to match.
  Put32(bytes, 30, 3);
  // Read little-endian these are 0x00FF0000, 0x0000FF00 and 0x000000FF for red, green and blue.
  const uint8_t masks[12] = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
  bytes.insert(bytes.begin() + 54, masks, masks + 12);
  Put32(bytes, 2, uint32_t(bytes.size()));
  Put32(bytes, 10, 66);
  Bitmap read;
  ASSERT_EQ(ReadBytes(bytes, read), BmpStatus::kOk);
  EXPECT_EQ(read.rgb, kFrame.rgb);

  // Offset 54 is the red mask; any other mask is refused as a bad compression.
  Put32(bytes, 54, 0x000000FF);  // red mask in the blue byte
  EXPECT_EQ(ReadBytes(bytes, read), BmpStatus::kBadCompression);
}

// One header field to overwrite: its offset, its width in bytes and the little-endian value
// written there, with the status the reader must return.
struct Malformation {
  const char *what;
  size_t offset;
  int bytes;  // 2 or 4
  uint32_t value;
  BmpStatus expected;
};

class BmpReaderRefuses : public ::testing::TestWithParam<Malformation> {};

TEST_P(BmpReaderRefuses, EachBadHeaderField) {
  const Malformation &m = GetParam();
  std::vector<uint8_t> bytes = EncodeBmp(kFrame, 24);
  for (int i = 0; i < m.bytes; ++i) bytes[m.offset + size_t(i)] = uint8_t(m.value >> (8 * i));
  Bitmap read;
  // A width of 99, unlike the frame's 7, shows whether a refused read touched the output.
  read.width = 99;
  EXPECT_EQ(ReadBytes(bytes, read), m.expected) << m.what;
  EXPECT_EQ(read.width, 99) << "the output changed on a refused file";
}

// A height of 70000 fails as a dimension while a width of 65535 passes that check and fails on the
// image size instead. A colour count of 1 puts a four-byte table after the 40-byte header, ending
// at 58, over pixels that start at 54.
INSTANTIATE_TEST_SUITE_P(
    Table, BmpReaderRefuses,
    ::testing::Values(
        Malformation{"signature", 0, 2, 'B' | ('A' << 8), BmpStatus::kBadSignature},
        Malformation{"file size beyond the file", 2, 4, 100000, BmpStatus::kBadFileSize},
        Malformation{"reserved 1", 6, 2, 1, BmpStatus::kBadReserved},
        Malformation{"reserved 2", 8, 2, 1, BmpStatus::kBadReserved},
        Malformation{"pixel offset inside the headers", 10, 4, 50, BmpStatus::kBadPixelOffset},
        Malformation{"pixel offset past the data", 10, 4, 60, BmpStatus::kBadPixelOffset},
        Malformation{"huge pixel offset", 10, 4, 0xFFFFFFF0u, BmpStatus::kBadPixelOffset},
        Malformation{"core header", 14, 4, 12, BmpStatus::kBadHeaderSize},
        Malformation{"unknown header size", 14, 4, 64, BmpStatus::kBadHeaderSize},
        Malformation{"width 0", 18, 4, 0, BmpStatus::kBadDimensions},
        Malformation{"negative width", 18, 4, uint32_t(-7), BmpStatus::kBadDimensions},
        Malformation{"height 0", 22, 4, 0, BmpStatus::kBadDimensions},
        Malformation{"height beyond a GIF", 22, 4, 70000, BmpStatus::kBadDimensions},
        Malformation{"most negative height", 22, 4, 0x80000000u, BmpStatus::kBadDimensions},
        Malformation{"huge width within a GIF", 18, 4, 65535, BmpStatus::kBadImageSize},
        Malformation{"planes", 26, 2, 2, BmpStatus::kBadPlanes},
        Malformation{"8 bits", 28, 2, 8, BmpStatus::kBadBitCount},
        Malformation{"16 bits", 28, 2, 16, BmpStatus::kBadBitCount},
        Malformation{"run-length", 30, 4, 1, BmpStatus::kBadCompression},
        Malformation{"bit fields in 24 bits", 30, 4, 3, BmpStatus::kBadCompression},
        Malformation{"image size too small", 34, 4, 10, BmpStatus::kBadImageSize},
        Malformation{"colours used beyond 256", 46, 4, 257, BmpStatus::kBadColourCount},
        Malformation{"colour table over the pixels", 46, 4, 1, BmpStatus::kBadPixelOffset},
        Malformation{"important beyond used", 50, 4, 1, BmpStatus::kBadColourCount}));

TEST(BmpReader, EveryTruncationIsRefusedAndMissingFilesCannotOpen) {
  const std::vector<uint8_t> bytes = EncodeBmp(kFrame, 32);
  // Every proper prefix, from zero bytes to one byte short, must be refused.
  for (size_t length = 0; length < bytes.size(); ++length) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
    Bitmap read;
    EXPECT_NE(ReadBytes(cut, read), BmpStatus::kOk) << length;
  }
  Bitmap read;
  EXPECT_EQ(ReadBmpFile("/nonexistent/frame.bmp", read), BmpStatus::kCannotOpen);
}

TEST(BmpReader, MutatedHeadersNeverCrashOrOverread) {
  // Fixed-seed mutations of the header fields, run through the fuzz entry
  // (which aborts on a frame that does not match its own size).
  std::vector<uint8_t> seed = EncodeBmp(kFrame, 32);
  // The fixed seed makes the 20000 rounds the same on every run.
  std::mt19937 random(11);
  // Boundary values: header sizes, bit counts, the 16-bit limits and the signed and unsigned
  // extremes.
  const uint32_t interesting[] = {0,     1,           2,           3,          12,  24,
                                  32,    40,          54,          124,        255, 65535,
                                  65536, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> bytes = seed;
    const int edits = 1 + int(random() % 3);
    for (int e = 0; e < edits; ++e) {
      // Edits stay in the 54 header bytes; a four-byte write starts at offset 50 at most so it
      // ends inside them.
      const size_t at = random() % 54;
      if (random() % 2 == 0)
        bytes[at] = uint8_t(random());
      else
        Put32(bytes, std::min<size_t>(at, 50), interesting[random() % std::size(interesting)]);
    }
    // One round in four is also cut to a random shorter length, from 0 up to one byte short.
    if (random() % 4 == 0) bytes.resize(random() % bytes.size());
    // The result is ignored: the round passes as long as nothing aborts or crashes.
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
}

}  // namespace
}  // namespace flipreel
