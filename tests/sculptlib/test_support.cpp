/*
 * Implements the shared test helpers: a global gtest environment that starts visagekit before any
 * test and finalizes it after all, image builders and readers over the VSK image calls, per-test
 * scratch folders, raw file writers, and encoders for the .face and .grd formats. The image
 * helpers check library calls with EXPECT_EQ instead of returning a status, so a failed call fails
 * the running test.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "state.h"

namespace sculpt_test {

namespace {

// visagekit is started once for the whole test program.
class VisagekitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(VSK_Initialize("tests"), VSK_OK); }
  void TearDown() override { VSK_Finalize(); }
};

// Registered during static initialization, before main runs the tests; gtest takes ownership of
// the environment.
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new VisagekitEnvironment);

}  // namespace

VSK_IMAGEHANDLE MakeImage(int32_t w, int32_t h, std::array<uint8_t, 4> rgba) {
  std::vector<uint8_t> pixels(size_t(w) * h * 4);
  // Byte i takes channel i % 4 of the colour, repeating it for every pixel.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba[i % 4];
  return MakeImage(w, h, pixels, VSK_MODE_RGBA32);
}

VSK_IMAGEHANDLE MakeImage(int32_t w, int32_t h, const std::vector<uint8_t> &pixels,
                          VSK_IMAGEMODE mode) {
  // 1 byte per pixel for grey, 3 for RGB, 4 for any other mode; the stride w * bpp means rows are
  // packed with no padding.
  const int bpp = mode == VSK_MODE_GREY8 ? 1 : mode == VSK_MODE_RGB24 ? 3 : 4;
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  EXPECT_EQ(VSK_LoadImageFromBuffer(&image, pixels.data(), w, h, w * bpp, mode), VSK_OK);
  return image;
}

VSK_IMAGEHANDLE NoiseImage(int32_t w, int32_t h, uint32_t seed, bool opaque) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  // A xorshift state derived from the seed; seed 0 gives state 1, and xorshift needs a nonzero
  // state.
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < px.size(); ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const auto b = static_cast<uint8_t>(x >> 24);
    // Opaque images get alpha 255 and colours 32 + b * 223 / 255, mapping 0 to 32 and 255 to 255.
    px[i] = !opaque ? b : (i % 4 == 3 ? 255 : static_cast<uint8_t>(32 + b * 223 / 255));
  }
  return MakeImage(w, h, px, VSK_MODE_RGBA32);
}

std::vector<uint8_t> Pixels(VSK_IMAGEHANDLE image, VSK_IMAGEMODE mode) {
  int32_t bytes = 0;
  EXPECT_EQ(VSK_GetImageBufferSize(image, &bytes, mode), VSK_OK);
  std::vector<uint8_t> pixels(bytes);
  // An image of size 0 is not saved and yields an empty vector.
  if (bytes > 0) {
    EXPECT_EQ(VSK_SaveImageToBuffer(image, pixels.data(), mode), VSK_OK);
  }
  return pixels;
}

int32_t Width(VSK_IMAGEHANDLE image) {
  int32_t w = -1;
  VSK_GetImageWidth(image, &w);
  return w;
}

int32_t Height(VSK_IMAGEHANDLE image) {
  int32_t h = -1;
  VSK_GetImageHeight(image, &h);
  return h;
}

std::filesystem::path ScratchFolder() {
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Named suite.test so no two tests share a folder; old contents are removed first so each run
  // starts empty.
  const auto folder = std::filesystem::path(MASQUER_BINARY_DIR) / "test-scratch" / "sculptlib" /
                      (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteBytes(const std::filesystem::path &path, const std::vector<uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteText(const std::filesystem::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

Bytes &Bytes::I32(int32_t v) {
  uint8_t b[4];
  std::memcpy(b, &v, 4);
  data.insert(data.end(), b, b + 4);
  return *this;
}

Bytes &Bytes::F32(float v) {
  uint8_t b[4];
  std::memcpy(b, &v, 4);
  data.insert(data.end(), b, b + 4);
  return *this;
}

// Per region: vertex count, xyz per vertex, uv pairs with no count of their own, quad count, quad
// indices, then texture-quad indices with no count, so uv must hold one pair per vertex and
// textureQuads one quad per quad to read back.
std::vector<uint8_t> FaceFileBytes(const std::vector<sculpt::TRegion> &regions) {
  Bytes b;
  for (const sculpt::TRegion &r : regions) {
    b.I32(int32_t(r.vertices.size()));
    for (const TVector3f &v : r.vertices) b.F32(v.x).F32(v.y).F32(v.z);
    for (const TPointf &t : r.uv) b.F32(t.x).F32(t.y);
    b.I32(int32_t(r.quads.size()));
    for (const auto &q : r.quads)
      for (int32_t i : q.v) b.I32(i);
    for (const auto &q : r.textureQuads)
      for (int32_t i : q.v) b.I32(i);
  }
  return b.data;
}

std::string GridText(const std::vector<TPointf> &points) {
  // A count line, then one point per line with CRLF endings, in std::to_string's six-decimal form
  // (1.5 becomes 1.500000).
  std::string text = std::to_string(points.size()) + "\r\n";
  for (const TPointf &p : points) text += std::to_string(p.x) + " " + std::to_string(p.y) + "\r\n";
  return text;
}

void ResetLibrary() {
  VSK_FinalizeSculpt();
  VSK_BeginRendering(0, 0);
  VSK_SetPerspective(1.0f);
}

std::string Fixture(const std::string &name) {
  return std::string(MASQUER_SOURCE_DIR) + "/tests/sculptlib/data/" + name;
}

}  // namespace sculpt_test
