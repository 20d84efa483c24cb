// The texture's alpha channel from a warped mask, and the image extension.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel_table.h"
#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

constexpr int32_t kSize = 64;

class TextureAlpha : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureKernelTable();
    // 66 points on an 11 x 6 grid, 5 pixels apart in x and 9 in y, from (4, 4) to (54, 49), all
    // inside the 64 x 64 mask.
    for (int k = 0; k < 66; ++k) points_[k] = TPointi{4 + (k % 11) * 5, 4 + (k / 11) * 9};
    std::vector<uint8_t> mask(kSize * kSize);
    // i * 7 % 251 changes from pixel to pixel, so any shift in the warp shows as a mismatch.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 7 % 251);
    mask_ = mask;
    alpha_ = MakeImage(kSize, kSize, mask, VSK_MODE_GREY8);
  }
  void TearDown() override { VSK_FreeImage(alpha_); }

  TPointi points_[66];
  std::vector<uint8_t> mask_;
  VSK_IMAGEHANDLE alpha_ = VSK_NO_IMAGE;
};

TEST_F(TextureAlpha, SamePointsGiveTheMaskAsAlphaAndKeepTheColours) {
  const VSK_IMAGEHANDLE texture = MakeImage(kSize, kSize, {200, 120, 40, 255});
  std::vector<uint8_t> rgb(kSize * kSize * 3, 90);
  const VSK_IMAGEHANDLE texture24 = MakeImage(kSize, kSize, rgb, VSK_MODE_RGB24);
  for (VSK_IMAGEHANDLE t : {texture, texture24}) {
    // The same points as source and target make the warp the identity, so alpha should equal the
    // mask; the RGB24 texture is also turned into RGBA32.
    ASSERT_EQ(VSK_SetTextureAlphaChannel(t, points_, alpha_, points_), SCULPT_OK);
    VSK_IMAGEMODE mode = VSK_MODE_GREY8;
    VSK_GetImageMode(t, &mode);
    EXPECT_EQ(mode, VSK_MODE_RGBA32);
    const std::vector<uint8_t> px = Pixels(t, VSK_MODE_RGBA32);
    const uint8_t red = t == texture ? 200 : 90;
    // A 3-pixel border is skipped; only inner pixels are compared with the mask.
    for (int y = 3; y < kSize - 3; ++y) {
      for (int x = 3; x < kSize - 3; ++x) {
        const size_t i = size_t(y) * kSize + x;
        ASSERT_EQ(px[4 * i + 3], mask_[i]) << x << "," << y;
        ASSERT_EQ(px[4 * i], red);
      }
    }
    VSK_FreeImage(t);
  }
}

TEST_F(TextureAlpha, MisuseChangesNothing) {
  // One row smaller than the mask: refused.
  const VSK_IMAGEHANDLE small = MakeImage(kSize, kSize - 1, {1, 2, 3, 4});
  EXPECT_EQ(VSK_SetTextureAlphaChannel(small, points_, alpha_, points_), SCULPT_ERR_ARGUMENT);
  // The first pixel's alpha is still 4, so the refused call wrote nothing.
  EXPECT_EQ(Pixels(small, VSK_MODE_RGBA32)[3], 4);
  EXPECT_EQ(VSK_SetTextureAlphaChannel(small, nullptr, alpha_, points_), SCULPT_ERR_ARGUMENT);
  // No texture at all is not an error and returns SCULPT_OK.
  EXPECT_EQ(VSK_SetTextureAlphaChannel(VSK_NO_IMAGE, points_, alpha_, points_), SCULPT_OK);
  VSK_FreeImage(small);
}

TEST(ExtendModelImage, PlacesTheSourceOnAZeroCanvas) {
  // A 4 x 3 source whose pixel (x, y) is (x, y, 9, 255).
  std::vector<uint8_t> px;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) px.insert(px.end(), {uint8_t(x), uint8_t(y), 9, 255});
  const VSK_IMAGEHANDLE src = MakeImage(4, 3, px, VSK_MODE_RGBA32);
  VSK_IMAGEHANDLE dst = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&dst);
  struct Case {
    int32_t ox, oy, w, h;
  };
  // Offsets put the source partly off each side, wholly off (10, 0 and -9, -9), and once on a
  // canvas of its own size.
  const Case cases[] = {{1, 1, 6, 5},  {-2, 0, 5, 5}, {3, 2, 5, 4},
                        {0, -1, 4, 3}, {10, 0, 5, 5}, {-9, -9, 3, 3}};
  for (const Case &c : cases) {
    ASSERT_EQ(VSK_ExtendModelImage(src, dst, c.ox, c.oy, c.w, c.h), SCULPT_OK);
    ASSERT_EQ(Width(dst), c.w);
    ASSERT_EQ(Height(dst), c.h);
    const std::vector<uint8_t> out = Pixels(dst, VSK_MODE_RGBA32);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        // Canvas pixel (x, y) shows source pixel (x - ox, y - oy) when that lies inside the 4 x 3
        // source, else zero; with ox = oy = 1, source (0, 0) lands at (1, 1).
        const int sx = x - c.ox, sy = y - c.oy;
        const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
        const uint8_t *p = &out[(size_t(y) * c.w + x) * 4];
        const std::array<uint8_t, 4> want =
            inside ? std::array<uint8_t, 4>{uint8_t(sx), uint8_t(sy), 9, 255}
                   : std::array<uint8_t, 4>{0, 0, 0, 0};
        ASSERT_TRUE(std::equal(want.begin(), want.end(), p))
            << c.ox << "," << c.oy << " at " << x << "," << y;
      }
    }
  }
  // A negative width is refused.
  EXPECT_EQ(VSK_ExtendModelImage(src, dst, 0, 0, -1, 4), SCULPT_ERR_ARGUMENT);
  VSK_FreeImage(src);
  VSK_FreeImage(dst);
}

}  // namespace
