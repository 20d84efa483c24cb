// Image files: round trips through PNG and BMP in every mode, JPEG reading,
// and malformed files or paths that are no files that must give an error
// code.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "test_images.h"

using namespace vsktest;

namespace {

// Reads the whole file through stream iterators; a file that cannot be opened yields an empty
// vector, not an error.
std::vector<uint8_t> ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file and writes the bytes as they are; an empty vector leaves an empty
// file, which the sparse-file case below then grows with truncate.
void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// 3 x 2 pixels of `mode` with distinct values (odd width: BMP rows pad).
std::vector<uint8_t> Fixture(VSK_IMAGEMODE mode) {
  // Six pixels make the 3 x 2 fixture. The byte count follows the mode, so GREY8 gives 6 bytes and
  // RGBA32 gives 24.
  std::vector<uint8_t> px(6 * BytesPerPixel(mode));
  // Values wrap modulo 256: i = 0 gives 17, i = 1 gives 54, i = 7 gives 276 - 256 = 20. Since 37
  // and 256 share no factor, all 24 bytes differ, so a swapped channel or a shifted row shows up.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(17 + 37 * i);
  return px;
}

}  // namespace

// Each save must load back exactly in both load modes. The upper-case ".PNG" is expected to save
// and load like ".png".
TEST(Files, RoundTripEveryFormatAndMode) {
  const std::string dir = ScratchDir("roundtrip");
  for (const char *ext : {".png", ".bmp", ".PNG"}) {
    for (VSK_IMAGEMODE mode : {VSK_MODE_GREY8, VSK_MODE_RGB24, VSK_MODE_RGBA32}) {
      // Labels any failure inside the nested loops with the extension and mode.
      SCOPED_TRACE(std::string(ext) + " mode " + std::to_string(mode));
      Handle image(MakeImage(3, 2, mode, Fixture(mode)));
      // The mode is part of the file name, so each mode gets its own file in the folder.
      const std::string path = dir + "/image" + std::to_string(mode) + ext;
      ASSERT_EQ(VSK_SaveImageToFile(image.get(), path.c_str()), VSK_OK);

      Handle withAlpha, plain;
      // Whatever mode was saved, the alpha loader must give RGBA32 and the plain loader RGB24, as
      // the next checks require.
      ASSERT_EQ(VSK_LoadImageFromFileWithAlpha(withAlpha.out(), path.c_str()), VSK_OK);
      ASSERT_EQ(VSK_LoadImageFromFile(plain.out(), path.c_str()), VSK_OK);
      EXPECT_EQ(SizeOf(withAlpha.get()), (Size{3, 2}));
      VSK_IMAGEMODE loadedMode{};
      VSK_GetImageMode(withAlpha.get(), &loadedMode);
      EXPECT_EQ(loadedMode, VSK_MODE_RGBA32);
      VSK_GetImageMode(plain.get(), &loadedMode);
      EXPECT_EQ(loadedMode, VSK_MODE_RGB24);
      // Both sides are read through the same conversion, so a grey original is compared with its
      // own RGBA form; exact equality means these saves lose nothing.
      EXPECT_EQ(Pixels(withAlpha.get(), VSK_MODE_RGBA32), Pixels(image.get(), VSK_MODE_RGBA32));
      EXPECT_EQ(Pixels(plain.get(), VSK_MODE_RGB24), Pixels(image.get(), VSK_MODE_RGB24));
    }
  }
}

// JPEG is lossy, so each colour byte may be off by 2, but alpha must be exactly 255 because JPEG
// stores none. The grey file must come back with three equal channels.
TEST(Files, JpegIsReadInColourAndGrey) {
  struct Case {
    const char *file;
    std::vector<int> rgb;
  };
  for (const Case &c :
       {Case{"solid-colour.jpg", {200, 100, 50}}, Case{"solid-grey.jpg", {90, 90, 90}}}) {
    Handle image;
    const std::string path = SourcePath("tests/visagekit/data/") + c.file;
    ASSERT_EQ(VSK_LoadImageFromFileWithAlpha(image.out(), path.c_str()), VSK_OK) << c.file;
    EXPECT_EQ(SizeOf(image.get()), (Size{16, 8}));
    const std::vector<uint8_t> px = Pixels(image.get(), VSK_MODE_RGBA32);
    // Steps one RGBA pixel, 4 bytes, at a time.
    for (size_t i = 0; i < px.size(); i += 4) {
      for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(px[i + k], c.rgb[k], 2) << c.file << " byte " << i + k;
      ASSERT_EQ(px[i + 3], 255);
    }
  }
}

TEST(Files, SixteenBitPngWithoutGammaIsReadAsSrgb) {
  // The backdrop's top-left pixel holds 32639, 42919, 54998 of 65535: the
  // 8-bit image keeps those levels rather than brightening them as if the
  // samples were linear light.
  Handle image;
  ASSERT_EQ(VSK_LoadImageFromFile(image.out(), SourcePath("samples/backdrop.png").c_str()), VSK_OK);
  // A 16-bit level divided by 257 gives its 8-bit level: 32639 / 257 = 127, 42919 / 257 = 167,
  // 54998 / 257 = 214, so the expected bytes are the stored levels scaled and nothing more.
  const std::vector<uint8_t> px = Pixels(image.get(), VSK_MODE_RGB24);
  EXPECT_NEAR(px[0], 127, 1);
  EXPECT_NEAR(px[1], 167, 1);
  EXPECT_NEAR(px[2], 214, 1);
}

TEST(Files, SaveAndLoadFailures) {
  const std::string dir = ScratchDir("failures");
  Handle image(MakeImage(3, 2, VSK_MODE_RGB24, Fixture(VSK_MODE_RGB24)));
  Handle empty(MakeEmpty());
  // JPEG can be read but not written, and a name with no extension has no format, so both give
  // VSK_ERR_FORMAT rather than a file error.
  EXPECT_EQ(VSK_SaveImageToFile(image.get(), (dir + "/x.jpg").c_str()), VSK_ERR_FORMAT);
  EXPECT_EQ(VSK_SaveImageToFile(image.get(), (dir + "/png").c_str()), VSK_ERR_FORMAT);
  // A folder that does not exist is a file error. An empty image or no handle is refused before
  // any file is made.
  EXPECT_EQ(VSK_SaveImageToFile(image.get(), (dir + "/missing/x.png").c_str()), VSK_ERR_FILE);
  EXPECT_EQ(VSK_SaveImageToFile(empty.get(), (dir + "/empty.bmp").c_str()), VSK_ERR_EMPTY_IMAGE);
  EXPECT_EQ(VSK_SaveImageToFile(VSK_NO_IMAGE, (dir + "/none.bmp").c_str()), VSK_ERR_BAD_HANDLE);

  // Only regular files are read: a named pipe would block the reader until
  // a writer came, /dev/zero would grow it without end. A file larger than
  // any image within the limits is refused unread (a sparse one here).
  WriteBytes(dir + "/text.png", {'h', 'e', 'l', 'l', 'o'});
  // The pipe is made with owner-only permissions. ASSERT stops the test if the platform cannot
  // make one.
  ASSERT_EQ(mkfifo((dir + "/pipe.png").c_str(), 0600), 0);
  // The link target is relative, so it resolves to the pipe in the same folder; a link to a
  // non-regular file must be refused just as the pipe is.
  ASSERT_EQ(symlink("pipe.png", (dir + "/link.png").c_str()), 0);
  WriteBytes(dir + "/huge.png", {});
  // Grows the empty file to 2^30 + 2^20 + 1 = 1074790401 bytes without writing data. Such a file
  // is reported as VSK_ERR_FORMAT, not VSK_ERR_FILE.
  ASSERT_EQ(truncate((dir + "/huge.png").c_str(), (off_t{1} << 30) + (1 << 20) + 1), 0);
  // Paths that cannot be opened as regular files expect VSK_ERR_FILE; regular files whose content
  // is unusable expect VSK_ERR_FORMAT.
  const std::pair<std::string, int32_t> loads[] = {
      {dir + "/absent.png", VSK_ERR_FILE}, {dir, VSK_ERR_FILE},  // a folder
      {dir + "/pipe.png", VSK_ERR_FILE},   {dir + "/link.png", VSK_ERR_FILE},
      {"/dev/zero", VSK_ERR_FILE},         {dir + "/huge.png", VSK_ERR_FORMAT},
      {dir + "/text.png", VSK_ERR_FORMAT},
  };
  for (const auto &[path, status] : loads) {
    VSK_IMAGEHANDLE h = VSK_NO_IMAGE;
    // Both loaders must give the same status for each path.
    EXPECT_EQ(VSK_LoadImageFromFile(&h, path.c_str()), status) << path;
    EXPECT_EQ(VSK_LoadImageFromFileWithAlpha(&h, path.c_str()), status) << path;
    // h starts as VSK_NO_IMAGE and must still be that after two failed loads, so a failure hands
    // back no handle.
    EXPECT_EQ(h, VSK_NO_IMAGE) << path;
  }
}

namespace {

// Stores v little-endian, the byte order of BMP header fields: 12 becomes 12, 0, 0, 0.
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Each case damages a valid file; loading must answer VSK_ERR_FORMAT.
struct Damage {
  // Printed with a failed expectation to tell the cases apart.
  const char *what;
  // Changes the file bytes in place. It may also resize them.
  void (*apply)(std::vector<uint8_t> &);
};

void ExpectAllRefused(const std::string &dir, const std::vector<uint8_t> &valid, const char *ext,
                      const std::vector<Damage> &damages) {
  // Each damage starts from a fresh copy of the valid bytes, so the cases do not add up.
  for (const Damage &d : damages) {
    std::vector<uint8_t> bytes = valid;
    d.apply(bytes);
    // One path is overwritten for every case.
    const std::string path = dir + "/damaged" + ext;
    WriteBytes(path, bytes);
    VSK_IMAGEHANDLE h = VSK_NO_IMAGE;
    // Only the alpha loader is tried here.
    EXPECT_EQ(VSK_LoadImageFromFileWithAlpha(&h, path.c_str()), VSK_ERR_FORMAT) << d.what;
    EXPECT_EQ(h, VSK_NO_IMAGE) << d.what;
  }
}

}  // namespace

TEST(MalformedFiles, BmpHeaderFieldsAreChecked) {
  const std::string dir = ScratchDir("bad-bmp");
  Handle image(MakeImage(3, 2, VSK_MODE_RGBA32, Fixture(VSK_MODE_RGBA32)));
  ASSERT_EQ(VSK_SaveImageToFile(image.get(), (dir + "/valid.bmp").c_str()), VSK_OK);
  const std::vector<uint8_t> valid = ReadBytes(dir + "/valid.bmp");
  // 14 bytes of file header, 40 of info header, then 3 x 2 pixels at 4 bytes each; 32-bit rows
  // need no padding. The offsets patched below follow this layout.
  ASSERT_EQ(valid.size(), 54u + 24u);
  ExpectAllRefused(
      dir, valid, ".bmp",
      {
          {"header cut short", [](auto &b) { b.resize(40); }},
          {"unknown info size", [](auto &b) { Put32(b, 14, 12); }},
          {"info larger than the file",
           [](auto &b) {
             // Claims a 124-byte info header, which would end at byte 138, in a file cut to 100
             // bytes.
             Put32(b, 14, 124);
             b.resize(100);
           }},
          {"zero width", [](auto &b) { Put32(b, 18, 0); }},
          {"negative width", [](auto &b) { Put32(b, 18, static_cast<uint32_t>(-3)); }},
          {"zero height", [](auto &b) { Put32(b, 22, 0); }},
          {"most negative height", [](auto &b) { Put32(b, 22, static_cast<uint32_t>(INT_MIN)); }},
          {"huge width", [](auto &b) { Put32(b, 18, 1u << 30); }},
          {"huge size, small file",
           [](auto &b) {
             // 30000 x 30000 pixels at 4 bytes is 3.6 billion bytes of pixels claimed by a 78-byte
             // file.
             Put32(b, 18, 30000);
             Put32(b, 22, 30000);
           }},
          {"two planes", [](auto &b) { b[26] = 2; }},
          {"8 bits a pixel", [](auto &b) { b[28] = 8; }},
          {"run-length compression", [](auto &b) { b[30] = 1; }},
          {"pixels start inside the header", [](auto &b) { Put32(b, 10, 20); }},
          {"pixels start past the end", [](auto &b) { Put32(b, 10, 0xFFFFFFF0u); }},
          {"pixel rows cut short", [](auto &b) { b.resize(b.size() - 5); }},
          {"bit fields missing", [](auto &b) { b[30] = 3; }},
          {"bit field not a byte",
           [](auto &b) {
             b[30] = 3;
             // Pixels now start at 66 = 54 + three 4-byte masks, inserted just below.
             Put32(b, 10, 66);
             b.insert(b.begin() + 54, 12, 0);
             // A 12-bit red mask that starts mid-byte; the green and blue masks are whole bytes.
             Put32(b, 54, 0x00FFF000u);
             Put32(b, 58, 0x0000FF00u);
             Put32(b, 62, 0x000000FFu);
           }},
      });
}

TEST(MalformedFiles, BmpBitFieldsAndTopDownRowsAreRead) {
  const std::string dir = ScratchDir("bmp-variants");
  // 2 x 2, 32 bits, top-down, channels stored as A, R, G, B bytes.
  std::vector<uint8_t> b(54 + 16 + 16, 0);
  b[0] = 'B';
  b[1] = 'M';
  // 70 = 14-byte file header + 56-byte info header, which ends with the four masks.
  Put32(b, 10, 70);
  Put32(b, 14, 56);
  Put32(b, 18, 2);
  // Height -2: rows are stored top row first.
  Put32(b, 22, static_cast<uint32_t>(-2));
  b[26] = 1;
  b[28] = 32;
  b[30] = 3;
  // Each mask picks one byte of the little-endian 32-bit pixel: red is byte 1, green byte 2, blue
  // byte 3, alpha byte 0.
  Put32(b, 54, 0x0000FF00u);
  Put32(b, 58, 0x00FF0000u);
  Put32(b, 62, 0xFF000000u);
  Put32(b, 66, 0x000000FFu);
  // Pixel bytes 0 to 15. The file-size field at byte 2 stays 0 and the load must still succeed.
  for (int i = 0; i < 16; ++i) b[70 + i] = static_cast<uint8_t>(i);
  WriteBytes(dir + "/fields.bmp", b);
  Handle image;
  ASSERT_EQ(VSK_LoadImageFromFileWithAlpha(image.out(), (dir + "/fields.bmp").c_str()), VSK_OK);
  // The first stored pixel 0, 1, 2, 3 reads as A = 0, R = 1, G = 2, B = 3, so RGBA 1, 2, 3, 0.
  // Rows keep their stored order because the height is negative.
  EXPECT_EQ(Pixels(image.get(), VSK_MODE_RGBA32),
            (std::vector<uint8_t>{1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12}));
}

TEST(MalformedFiles, DamagedPngIsRefused) {
  const std::string dir = ScratchDir("bad-png");
  Handle image(MakeImage(3, 2, VSK_MODE_RGBA32, Fixture(VSK_MODE_RGBA32)));
  ASSERT_EQ(VSK_SaveImageToFile(image.get(), (dir + "/valid.png").c_str()), VSK_OK);
  const std::vector<uint8_t> valid = ReadBytes(dir + "/valid.png");
  ExpectAllRefused(dir, valid, ".png",
                   {
                       {"signature only", [](auto &b) { b.resize(8); }},
                       {"cut in the image data", [](auto &b) { b.resize(b.size() - 20); }},
                       {"header checksum broken", [](auto &b) { b[29] ^= 0xFF; }},
                       {"huge width, checksum broken", [](auto &b) { b[16] = 0x7F; }},
                       {"image data scrambled",
                        [](auto &b) {
                          // Byte 41 is the first data byte of the chunk after the header: 33 bytes
                          // of signature and header chunk, then 8 of length and type. The last 12
                          // bytes, the IEND chunk, are left as they are.
                          for (size_t i = 41; i < b.size() - 12; ++i) b[i] ^= 0x5A;
                        }},
                   });
}

TEST(MalformedFiles, RandomDamageNeverCrashes) {
  // Seeded byte damage to valid files of every reader; each load must end
  // with success or VSK_ERR_FORMAT, and the sanitizers watch the readers.
  const std::string dir = ScratchDir("random-damage");
  Handle image(MakeImage(3, 2, VSK_MODE_RGBA32, Fixture(VSK_MODE_RGBA32)));
  ASSERT_EQ(VSK_SaveImageToFile(image.get(), (dir + "/valid.png").c_str()), VSK_OK);
  ASSERT_EQ(VSK_SaveImageToFile(image.get(), (dir + "/valid.bmp").c_str()), VSK_OK);
  const std::vector<std::vector<uint8_t>> valid = {
      ReadBytes(dir + "/valid.png"), ReadBytes(dir + "/valid.bmp"),
      ReadBytes(SourcePath("tests/visagekit/data/solid-colour.jpg"))};
  uint32_t seed = 12345;
  // A 32-bit linear congruential step that wraps modulo 2^32; the fixed seed makes every run
  // damage the same bytes.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (const std::vector<uint8_t> &file : valid) {
    for (int round = 0; round < 150; ++round) {
      std::vector<uint8_t> bytes = file;
      // One to four bytes are replaced, never among the first three, so each file keeps its
      // leading signature bytes. The new value is the step's top byte.
      for (int hits = 1 + next() % 4; hits > 0; --hits)
        bytes[3 + next() % (bytes.size() - 3)] = static_cast<uint8_t>(next() >> 24);
      // One round in four also cuts the file to a length from 3 up to one byte short.
      if (next() % 4 == 0) bytes.resize(3 + next() % (bytes.size() - 3));
      // One path is reused for every round and every format.
      const std::string path = dir + "/damaged";
      WriteBytes(path, bytes);
      Handle loaded;
      const int32_t status = VSK_LoadImageFromFileWithAlpha(loaded.out(), path.c_str());
      // A crash or any other error code fails the test; the round is printed to reproduce it.
      ASSERT_TRUE(status == VSK_OK || status == VSK_ERR_FORMAT)
          << "round " << round << ": " << status;
      // A handle must come back exactly when the load succeeds.
      ASSERT_EQ(status == VSK_OK, loaded.get() != VSK_NO_IMAGE);
    }
  }
}
