// The alpha mask and the teeth and socket textures.
#include <gtest/gtest.h>

#include <algorithm>

#include <visagekit/feature_points.h>

#include "data_readers.h"

namespace datatest {
namespace {

TEST(AlphaMask, IsOpaqueOnTheFaceClearOutsideAndFeathered) {
  const auto mask = ReadPng("alpha.png");
  const auto grid = ReadGrid("alpha.grd");
  ASSERT_TRUE(mask && grid);
  ASSERT_EQ(mask->channels, 4);
  auto alpha = [&](double x, double y) { return mask->At(int(x), int(y))[3]; };
  for (int p : {VSK_FP_LEFT_EYE_CENTRE, VSK_FP_RIGHT_EYE_CENTRE, VSK_FP_NOSE_TIP, VSK_FP_UPPER_INNER_LIP,
                VSK_FP_LEFT_CHEEK, VSK_FP_LEFT_BROW_MIDDLE}) {
    EXPECT_EQ(alpha((*grid)[p].x, (*grid)[p].y), 255) << "point " << p;
  }
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(mask->width - 1, mask->height - 1), 0);
  // Below the chin: clear; the feather holds values between.
  const Point chin = (*grid)[VSK_FP_CHIN];
  EXPECT_EQ(alpha(chin.x, chin.y + 6), 0);
  int partial = 0;
  for (size_t i = 3; i < mask->pixels.size(); i += 4) partial += mask->pixels[i] > 0 && mask->pixels[i] < 255;
  EXPECT_GT(partial, 1000);
}

TEST(TeethTextures, AreSquareRgbaWithOpaqueTeeth) {
  for (const char* name : {"wrl/Head_teethUpper.png", "wrl/Head_teethLower.png"}) {
    const auto teeth = ReadPng(name);
    ASSERT_TRUE(teeth) << name;
    EXPECT_EQ(teeth->channels, 4) << name;
    EXPECT_EQ(teeth->width, teeth->height) << name;
    // Inside a central incisor, half way between the biting edge and the gum.
    const uint8_t* middle = teeth->At(teeth->width * 17 / 32, teeth->height / 2);
    EXPECT_EQ(middle[3], 255) << name;
    EXPECT_GT(middle[0], 180) << name << ": teeth are light";
  }
}

TEST(SocketTexture, IsSquareDarkAndNearlyUniform) {
  const auto socket = ReadBmp("wrl/head_sock.bmp");
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->width, socket->height);
  const auto [low, high] = std::minmax_element(socket->pixels.begin(), socket->pixels.end());
  EXPECT_LT(*high, 80);
  EXPECT_LT(*high - *low, 60);
  // Not black: the renderer treats black as empty.
  for (size_t i = 0; i < socket->pixels.size(); i += 3) {
    ASSERT_GT(socket->pixels[i] + socket->pixels[i + 1] + socket->pixels[i + 2], 0);
  }
}

}  // namespace
}  // namespace datatest
