// The generated neutral head rendered frontally: its projected feature
// points land on the texture's feature patches. Writes the renderings as
// PNG files into the build tree (test-output/sculptlib/).
#include "neutral_head.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

constexpr int32_t kSize = 512;

class NeutralHead : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibrary();
    if (!LoadGeneratedDataFolder()) GTEST_SKIP() << "the generated data folder is missing";
    VSK_BeginRendering(kSize, kSize);
    head_ = MakeNeutralHead();
    handle_ = head_.handle;
    VSK_CreateEmptyImage(&image_);
  }
  void TearDown() override {
    VSK_FreeImage(image_);
    ResetLibrary();
  }

  void Save(const char *name) {
    const auto folder = std::filesystem::path(MASQUER_BINARY_DIR) / "test-output" / "sculptlib";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(VSK_SaveImageToFile(image_, (folder / name).c_str()), VSK_OK);
  }

  sculpt_test::NeutralHead head_;
  TModelHandle handle_ = -1;
  VSK_IMAGEHANDLE image_ = VSK_NO_IMAGE;
};

// A pixel within `radius` of p has exactly `colour`.
bool ColourNear(const std::vector<uint8_t> &rgba, TPointi p, std::array<uint8_t, 4> colour,
                int radius) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = p.x + dx, y = p.y + dy;
      if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
      if (std::equal(colour.begin(), colour.end(), &rgba[(size_t(y) * kSize + x) * 4])) return true;
    }
  }
  return false;
}

TEST_F(NeutralHead, FrontalFeaturePointsLandOnTheirPatches) {
  ASSERT_EQ(VSK_RenderModelToImage(handle_, image_), SCULPT_OK);
  Save("neutral_head.png");
  const auto rgba = Pixels(image_, VSK_MODE_RGBA32);
  TPointi points[66];
  ASSERT_EQ(VSK_GetModel2DProjection(handle_, points), SCULPT_OK);
  int missed = 0, checked = 0;
  for (int i = 0; i < 66; ++i) {
    if (!head_.patchIntact[i]) continue;
    ++checked;
    const TPointi p{points[i].x + kSize / 2, points[i].y + kSize / 2};
    // Within 4 pixels: the patch of a point on an eyelid rim is half hidden
    // by the eyeball.
    if (!ColourNear(rgba, p, FeatureColour(i), 4)) {
      ++missed;
      ADD_FAILURE() << "feature point " << i << " at (" << p.x << ", " << p.y << ")";
    }
  }
  EXPECT_EQ(missed, 0);
  EXPECT_GE(checked, 50);
  // The corners of the picture stay empty.
  EXPECT_EQ(rgba[3], 0);
  EXPECT_EQ(rgba.back(), 0);
}

TEST_F(NeutralHead, TurnedHeadShowsItsOtherSide) {
  ASSERT_EQ(VSK_RenderModelToImage(handle_, image_), SCULPT_OK);
  const auto frontal = Pixels(image_, VSK_MODE_RGBA32);
  FindModel(handle_)->angles[1] = 20;
  ASSERT_EQ(VSK_RenderModelToImage(handle_, image_), SCULPT_OK);
  Save("neutral_head_turned.png");
  const auto turned = Pixels(image_, VSK_MODE_RGBA32);
  // The nose tip (the projection of point 30's vertex) moves sideways.
  TPointi points[66];
  ASSERT_EQ(VSK_GetModel2DProjection(handle_, points), SCULPT_OK);
  FindModel(handle_)->angles[1] = 0;
  TPointi still[66];
  ASSERT_EQ(VSK_GetModel2DProjection(handle_, still), SCULPT_OK);
  EXPECT_NE(points[30].x, still[30].x);
  EXPECT_NE(frontal, turned);
}

}  // namespace
