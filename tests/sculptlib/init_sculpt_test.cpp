// VSK_InitSculpt on a small hand-made data folder: success, and the failure
// of each file in turn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "mouth.h"
#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadFixture(const std::string &name) {
  std::ifstream in(Fixture(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Enough face vertices for the socket rim and the lips a fit reads.
constexpr int kHeadVertices = 2977;
constexpr int kEyeVertices = 205;  // the point map names eye vertices up to 204

// A complete data folder with small contents, one per test (the tests may
// run in parallel processes).
class InitSculpt : public ::testing::Test {
 protected:
  fs::path folder_;
  std::vector<TRegion> head_;  // the base head of every expression

  void SetUp() override {
    ResetLibrary();
    folder_ = ScratchFolder();
    fs::create_directories(folder_ / "wrl");
    // Alpha mask: opaque disc on a transparent square, eyes at (120, 130) and (180, 130).
    std::vector<uint8_t> rgba(300 * 300 * 4, 255);
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 300; ++x)
        rgba[(y * 300 + x) * 4 + 3] = std::hypot(x - 150, y - 160) < 90 ? 255 : 0;
    }
    const VSK_IMAGEHANDLE alpha = MakeImage(300, 300, rgba, VSK_MODE_RGBA32);
    ASSERT_EQ(VSK_SaveImageToFile(alpha, (folder_ / "alpha.png").c_str()), VSK_OK);
    VSK_FreeImage(alpha);
    std::vector<TPointf> grid(66);
    for (int i = 0; i < 66; ++i) grid[i] = {100.0f + (i % 11) * 10, 110.0f + (i / 11) * 20 + 0.7f};
    grid[0] = {120.4f, 130};
    grid[1] = {180.4f, 130};
    WriteText(folder_ / "alpha.grd", GridText(grid));
    for (const char *name :
         {"wrl/Head_teethLower.png", "wrl/Head_teethUpper.png", "wrl/head_sock.bmp"}) {
      const VSK_IMAGEHANDLE image = MakeImage(8, 4, {200, 200, 200, 128});
      ASSERT_EQ(VSK_SaveImageToFile(image, (folder_ / name).c_str()), VSK_OK);
      VSK_FreeImage(image);
    }
    std::string map;
    for (int p = 0; p < 66; ++p) map += std::to_string(p) + " " + std::to_string(p * 6) + "\n";
    WriteText(folder_ / "grd66.txt", map);
    std::string ring;
    for (int i = 0; i < 38; ++i) ring += std::to_string(300 + i) + "\n";
    WriteText(folder_ / "list7.txt", ring);
    std::vector<TRegion> head(5);
    head[0].vertices.resize(kHeadVertices, TVector3f{0, 0, 0});
    head[0].uv.resize(kHeadVertices, TPointf{0, 0});
    head[0].quads = {TQuad{{0, 1, 2, 3}}};
    head[0].textureQuads = head[0].quads;
    for (int r = 1; r < 5; ++r) {
      head[r].vertices.resize(r < 3 ? kEyeVertices : 1, TVector3f{0, 0, 0});
      head[r].uv.resize(head[r].vertices.size(), TPointf{0, 0});
    }
    head_ = head;
    for (const char *name :
         {"CloseNeutral.face", "OpenNeutral.face", "CloseSmile.face", "OpenSmile.face"}) {
      WriteBytes(folder_ / name, FaceFileBytes(head));
    }
    std::vector<uint8_t> kernel(kKernelTableLength * 4);
    for (size_t i = 0; i < kKernelTableLength; ++i) {
      const float v = std::sqrt(static_cast<float>(i));
      std::memcpy(&kernel[i * 4], &v, 4);
    }
    WriteBytes(folder_ / "sqrt.dat", kernel);
  }

  void TearDown() override { ResetLibrary(); }

  std::string Path() const { return folder_.string() + "/"; }
};

TEST_F(InitSculpt, LoadsEveryFile) {
  ASSERT_EQ(VSK_InitSculpt(Path().c_str()), SCULPT_OK);
  const SculptState &s = State();
  EXPECT_EQ(s.dataFolder, Path());
  EXPECT_EQ(Width(s.alphaImage), 256);
  EXPECT_EQ(Height(s.alphaImage), 256);
  VSK_IMAGEMODE mode = VSK_MODE_RGB24;
  VSK_GetImageMode(s.alphaImage, &mode);
  EXPECT_EQ(mode, VSK_MODE_GREY8);
  ASSERT_EQ(s.alphaGrid.size(), 66u);
  EXPECT_EQ(s.alphaGrid[0].y, s.alphaGrid[1].y);
  EXPECT_EQ(Width(s.lowerTeethImage), 8);
  EXPECT_EQ(s.pointVertexMap[65], 390);
  EXPECT_EQ(s.innerMouthRing[37], 337);
  for (const auto &base : s.expressionBaseModels) {
    ASSERT_TRUE(base);
    EXPECT_EQ(base->regions.size(), 5u);
    EXPECT_EQ(base->regions[0].vertices.size(), size_t(kHeadVertices));
  }
  EXPECT_EQ(s.kernelTable.size(), kKernelTableLength);
  EXPECT_EQ(s.kernelTable[16], 4.0f);
  // Models take the teeth and socket images.
  TModelHandle h = -1;
  ASSERT_EQ(VSK_InitModel(&h, 0), SCULPT_OK);
  EXPECT_EQ(FindModel(h)->socketImage, s.socketImage);
  // The centre of the mask is opaque, a corner transparent.
  const auto grey = Pixels(s.alphaImage, VSK_MODE_GREY8);
  EXPECT_EQ(grey[128 * 256 + 128], 255);
  EXPECT_EQ(grey[0], 0);
  // Reading the folder again replaces the images; live models follow.
  const VSK_IMAGEHANDLE oldSocket = s.socketImage;
  ASSERT_EQ(VSK_InitSculpt(Path().c_str()), SCULPT_OK);
  EXPECT_NE(s.socketImage, oldSocket);
  EXPECT_EQ(FindModel(h)->socketImage, s.socketImage);
  EXPECT_EQ(Width(oldSocket), 0);  // freed
}

TEST_F(InitSculpt, EachMissingFileFailsAndLeavesTheStateAsItWas) {
  ASSERT_EQ(VSK_InitSculpt(Path().c_str()), SCULPT_OK);
  const VSK_IMAGEHANDLE alphaBefore = State().alphaImage;
  const TModel *baseBefore = State().expressionBaseModels[0].get();
  struct Case {
    const char *file;
    bool visagekitCode;  // the code is visagekit's own (negative, not ours)
    int32_t status;
  };
  const Case cases[] = {
      {"alpha.png", true, 0},
      {"alpha.grd", false, SCULPT_ERR_ALPHA_GRID},
      {"wrl/Head_teethLower.png", true, 0},
      {"wrl/Head_teethUpper.png", true, 0},
      {"wrl/head_sock.bmp", true, 0},
      {"grd66.txt", false, SCULPT_ERR_ARGUMENT},
      {"list7.txt", false, SCULPT_ERR_RING_FILE},
      {"CloseNeutral.face", false, SCULPT_ERR_ARGUMENT},
      {"OpenSmile.face", false, SCULPT_ERR_ARGUMENT},
      {"sqrt.dat", false, SCULPT_ERR_ARGUMENT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = folder_ / c.file, away = folder_ / "moved-away";
    fs::rename(file, away);
    // Missing, or a folder or a named pipe in its place: the file cannot be
    // read either way, and the pipe is never waited on.
    for (const char *kind : {"missing", "folder", "pipe"}) {
      if (kind == std::string("folder")) fs::create_directory(file);
      if (kind == std::string("pipe")) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      }
      const int32_t status = VSK_InitSculpt(Path().c_str());
      if (c.visagekitCode) {
        EXPECT_EQ(status, VSK_ERR_FILE) << kind;
      } else {
        EXPECT_EQ(status, c.status) << kind;
      }
      EXPECT_EQ(State().alphaImage, alphaBefore);
      EXPECT_EQ(State().expressionBaseModels[0].get(), baseBefore);
      EXPECT_EQ(State().kernelTable.size(), kKernelTableLength);
      fs::remove(file);
    }
    fs::rename(away, file);
  }
}

TEST_F(InitSculpt, MalformedFilesFail) {
  struct Case {
    const char *file;
    std::vector<uint8_t> bytes;
    int32_t status;
  };
  std::vector<TRegion> smallHead(5);
  smallHead[0].vertices.resize(400, TVector3f{0, 0, 0});  // lacks the mouth centre vertex 415
  smallHead[0].uv.resize(400, TPointf{0, 0});
  std::string ringBeyond;
  for (int i = 0; i < 38; ++i) ringBeyond += std::to_string(i == 5 ? kHeadVertices : i) + " ";
  std::vector<TRegion> noTeeth = head_;
  noTeeth[SCULPT_REGION_LOWER_TEETH].vertices.clear();
  noTeeth[SCULPT_REGION_LOWER_TEETH].uv.clear();
  const Case cases[] = {
      {"CloseSmile.face", FaceFileBytes(smallHead), SCULPT_ERR_DATA_FILE},
      // A head that ends after its face region, or has no lower teeth:
      // every fit would fail, so the folder is refused at once.
      {"CloseNeutral.face", FaceFileBytes({head_[0]}), SCULPT_ERR_DATA_FILE},
      {"OpenNeutral.face", FaceFileBytes(noTeeth), SCULPT_ERR_DATA_FILE},
      {"sqrt.dat", std::vector<uint8_t>(kKernelTableLength * 4, 0), SCULPT_ERR_DATA_FILE},
      {"sqrt.dat", std::vector<uint8_t>(100, 0), SCULPT_ERR_DATA_FILE},
      {"list7.txt", {ringBeyond.begin(), ringBeyond.end()}, SCULPT_ERR_DATA_FILE},
      {"alpha.grd", {'6', '6', ' ', '1'}, SCULPT_ERR_ALPHA_GRID},
      {"alpha.grd", ReadFixture("alpha_grd_count_66.5.grd"), SCULPT_ERR_ALPHA_GRID},
      {"alpha.grd", ReadFixture("alpha_grd_eyes_coincide.grd"), SCULPT_ERR_ALPHA_GRID},
      {"alpha.grd", ReadFixture("alpha_grd_allhuge_rc-3.grd"), SCULPT_ERR_ALPHA_GRID},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = folder_ / c.file, away = folder_ / "moved-away";
    fs::rename(file, away);
    WriteBytes(file, c.bytes);
    const int32_t status = VSK_InitSculpt(Path().c_str());
    fs::rename(away, file);
    EXPECT_EQ(status, c.status);
    EXPECT_FALSE(State().expressionBaseModels[0]);
  }
}

TEST_F(InitSculpt, PathWithoutTrailingSeparatorMissesTheAlphaImage) {
  EXPECT_EQ(VSK_InitSculpt(folder_.c_str()), VSK_ERR_FILE);
  EXPECT_EQ(VSK_InitSculpt(nullptr), SCULPT_ERR_ARGUMENT);
}

TEST_F(InitSculpt, AlphaChannelExports) {
  VSK_IMAGEHANDLE mask = VSK_NO_IMAGE;
  TPointi points[66];
  const std::string png = Path() + "alpha.png", grd = Path() + "alpha.grd";
  ASSERT_EQ(VSK_LoadAlphaChannelImage(&mask, points, png.c_str(), grd.c_str()), SCULPT_OK);
  EXPECT_EQ(Width(mask), 256);
  EXPECT_EQ(points[0].y, points[1].y);
  VSK_FreeImage(mask);
  mask = VSK_NO_IMAGE;
  EXPECT_EQ(VSK_LoadAlphaChannelImage(&mask, points, png.c_str(), (Path() + "none.grd").c_str()),
            SCULPT_ERR_ALPHA_GRID);
  EXPECT_EQ(Width(mask), 300);  // the image stays loaded
  EXPECT_EQ(VSK_LoadAlphaChannelImage(&mask, nullptr, png.c_str(), grd.c_str()),
            SCULPT_ERR_ARGUMENT);
  const TPointf two[2] = {{120, 130}, {180, 130}};
  TPointi out[2];
  EXPECT_EQ(VSK_AdjustAlphaChannelImage(mask, two, 1, out), SCULPT_ERR_ARGUMENT);
  // Points that are not finite, beyond any image, or eyes that coincide
  // leave no frame to cut; the mask stays as it was.
  const TPointf bad[][2] = {
      {{NAN, 130}, {180, 130}}, {{120, 130}, {3e38f, 130}}, {{120, 130}, {120.5f, 130.5f}}};
  for (const auto &points : bad) {
    EXPECT_EQ(VSK_AdjustAlphaChannelImage(mask, points, 2, out), SCULPT_ERR_ARGUMENT);
    EXPECT_EQ(Width(mask), 300);
  }
  ASSERT_EQ(VSK_AdjustAlphaChannelImage(mask, two, 2, out), SCULPT_OK);
  EXPECT_EQ(Width(mask), 256);
  EXPECT_EQ(out[0].y, out[1].y);
  VSK_FreeImage(mask);
}

}  // namespace
