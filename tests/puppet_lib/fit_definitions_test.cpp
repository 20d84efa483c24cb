// The furrow warp of VSK_AdjustExpressionDefinition: only the flagged
// landmarks steer it. Real Sculptlib and visagekit.
#include <gtest/gtest.h>

#include <vector>

#include "definitions/fit_definitions.h"
#include "test_support.h"

namespace puppet {
namespace {

// A 32 x 32 RGBA ramp, so that any move of the pixels shows.
VSK_IMAGEHANDLE Ramp() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      pixels.insert(pixels.end(),
                    {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 50, 255});
    }
  }
  return puppet_test::MakeImage(32, 32, pixels, VSK_MODE_RGBA32);
}

TEST(WarpFurrowImage, OnlyFlaggedLandmarksSteerTheWarp) {
  // Landmark 0 stays put; landmark 1 would move by 6 pixels.
  const TPointi furrow[2] = {{10, 10}, {20, 20}};
  const TPointi model[2] = {{10, 10}, {26, 20}};
  struct Case {
    int32_t flags[2];
    bool moves;
  };
  const Case cases[] = {{{0, 0}, false}, {{1, 0}, false}, {{0, 1}, true}, {{1, 1}, true}};

  const VSK_IMAGEHANDLE still = Ramp();
  WarpFurrowImage(still, furrow, model, cases[0].flags, VSK_MODE_RGB24, 2);
  const std::vector<uint8_t> unmoved = puppet_test::Pixels(still, VSK_MODE_RGB24);
  VSK_FreeImage(still);
  ASSERT_EQ(unmoved.size(), 32u * 32u * 3u);

  for (const Case &c : cases) {
    const VSK_IMAGEHANDLE frame = Ramp();
    WarpFurrowImage(frame, furrow, model, c.flags, VSK_MODE_RGB24, 2);
    EXPECT_EQ(puppet_test::Pixels(frame, VSK_MODE_RGB24) != unmoved, c.moves)
        << c.flags[0] << c.flags[1];
    VSK_FreeImage(frame);
  }
}

TEST(WarpFurrowImage, AFrameWithoutPixelsIsLeftAlone) {
  VSK_IMAGEHANDLE empty = VSK_NO_IMAGE;
  ASSERT_EQ(VSK_CreateEmptyImage(&empty), 0);
  const TPointi points[1] = {{1, 1}};
  const int32_t flags[1] = {1};
  WarpFurrowImage(empty, points, points, flags, VSK_MODE_RGB24, 1);
  EXPECT_EQ(puppet_test::Width(empty), 0);
  VSK_FreeImage(empty);
}

}  // namespace
}  // namespace puppet
