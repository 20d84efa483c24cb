// Colour estimation and correction on Lab buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "colour_correction.h"

namespace vnr {
namespace {

std::vector<uint8_t> Flat(int w, int h, uint8_t L, uint8_t a, uint8_t b) {
  std::vector<uint8_t> px(3 * w * h);
  for (int i = 0; i < w * h; ++i) px[3 * i] = L, px[3 * i + 1] = a, px[3 * i + 2] = b;
  return px;
}

TEST(CorrectColoursLab, WeighsTheShiftByChromaDistance) {
  // Pixel 0 sits on the reference chroma: the full shift. Pixel 1 is far
  // away (e < -4.6): untouched. Pixel 2 is 3 a-units away: e = -9 / (2 x
  // 3.57^2 x 10), w = exp(e).
  std::vector<uint8_t> px = {100, 130, 120, 100, 200, 200, 100, 133, 120};
  const int32_t d[3] = {10, -5, 4};
  CorrectColoursLab(px.data(), 3, 3, 130, 120, d, 1.0f);
  EXPECT_EQ(px[0], 110);
  EXPECT_EQ(px[1], 125);
  EXPECT_EQ(px[2], 124);
  EXPECT_EQ((std::vector<uint8_t>(px.begin() + 3, px.begin() + 6)),
            (std::vector<uint8_t>{100, 200, 200}));
  const float w =
      std::exp(static_cast<float>(-9.0 / (3.5699999999999994 * 3.5699999999999994 * 10) * 0.5));
  EXPECT_EQ(px[6], static_cast<uint8_t>(10.0f * w + 100.0f));
  EXPECT_EQ(px[7], static_cast<uint8_t>(-5.0f * w + 133.0f));
}

TEST(CorrectColoursLab, SaturatesAtTheByteEnds) {
  std::vector<uint8_t> px = {250, 128, 128, 3, 128, 128};
  const int32_t up[3] = {100, 0, 0}, down[3] = {-100, 0, 0};
  CorrectColoursLab(px.data(), 1, 3, 128, 128, up, 1.0f);
  CorrectColoursLab(px.data() + 3, 1, 3, 128, 128, down, 1.0f);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[3], 0);
}

TEST(RemoveHorizontalTrend, FlattensALinearDriftAroundTheMiddle) {
  // L rises by 1 per column; a and b are flat. The fitted columns are
  // 10..29 (the central half of 40), N = 20, middle x = 10 + 10 = 20.
  const int w = 40, h = 6;
  std::vector<uint8_t> px(3 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t *p = &px[3 * (y * w + x)];
      p[0] = static_cast<uint8_t>(100 + x), p[1] = 140, p[2] = 0;
    }
  RemoveHorizontalTrend(px.data(), w, h);
  for (int x = 0; x < w; ++x) {
    EXPECT_EQ(px[3 * x], 120) << x;      // every column at column 20's level
    EXPECT_EQ(px[3 * x + 1], 140) << x;  // flat: no drift
    EXPECT_EQ(px[3 * x + 2], 0) << x;    // zero bytes stay zero
  }
}

TEST(RemoveHorizontalTrend, LeavesAChannelWithFewerThanTwoColumnsAlone) {
  // Only column 2 of the central columns 2..5 is mostly non-zero.
  const int w = 8, h = 4;
  std::vector<uint8_t> px(3 * w * h, 0);
  for (int y = 0; y < h; ++y) px[3 * (y * w + 2)] = 90, px[3 * (y * w + 7)] = 30;
  const std::vector<uint8_t> before = px;
  RemoveHorizontalTrend(px.data(), w, h);
  EXPECT_EQ(px, before);
}

struct ShiftCase {
  float k;
  int32_t moved;     // how far the face's L moved toward the reference
  int32_t residual;  // what is left for the caller
};

TEST(EstimateColourShift, MovesTheFaceByTheShareAndReturnsTheRest) {
  // A flat skin patch of Lab (150, 140, 135) against the reference
  // (143, 130, 128): d = (7, 10, 7).
  const ShiftCase cases[] = {{1.0f, 7, 0}, {0.0f, 0, 7}, {0.5f, 3, 3}};
  const uint8_t ref[3] = {143, 130, 128};
  for (const ShiftCase &c : cases) {
    std::vector<uint8_t> face = Flat(20, 20, 150, 140, 135);
    const float k[3] = {c.k, c.k, c.k};
    const TColourShift s = EstimateColourShift(face.data(), 20, 20, ref, k);
    ASSERT_TRUE(s.counted);
    EXPECT_EQ(s.mode[0], 150);
    EXPECT_EQ(s.mode[1], 140);
    EXPECT_EQ(s.mode[2], 135);
    EXPECT_EQ(s.residual[0], c.residual) << c.k;
    EXPECT_EQ(face[0], 150 - c.moved) << c.k;
    EXPECT_EQ(face[3 * 399], 150 - c.moved) << c.k;
  }
}

TEST(EstimateColourShift, FindsTheSkinColourOfAFacePatch) {
  // Dark background (L 5, not counted), a skin-coloured face with a darker
  // band (eyebrows) that is less frequent.
  const int w = 64, h = 64;
  std::vector<uint8_t> face = Flat(w, h, 5, 128, 128);
  for (int y = 8; y < 60; ++y)
    for (int x = 12; x < 52; ++x) {
      uint8_t *p = &face[3 * (y * w + x)];
      const bool brow = y >= 22 && y < 26;
      p[0] = brow ? 60 : 170 + (x + y) % 3, p[1] = brow ? 130 : 142, p[2] = brow ? 130 : 139;
    }
  const uint8_t ref[3] = {171, 142, 139};
  const float k[3] = {0.5f, 0.5f, 0.5f};
  int32_t modeOut[3];
  const TColourShift s = EstimateColourShift(face.data(), w, h, ref, k);
  for (int c = 0; c < 3; ++c) modeOut[c] = s.mode[c];
  EXPECT_NEAR(modeOut[0], 171, 1);
  EXPECT_EQ(modeOut[1], 142);
  EXPECT_EQ(modeOut[2], 139);
}

TEST(EstimateColourShift, NoCountedPixelGivesNoShift) {
  std::vector<uint8_t> face = Flat(10, 10, 10, 140, 140);  // L not above 10
  const uint8_t ref[3] = {100, 128, 128};
  const float k[3] = {1, 1, 1};
  const TColourShift s = EstimateColourShift(face.data(), 10, 10, ref, k);
  EXPECT_FALSE(s.counted);
  EXPECT_EQ(s.residual[0], 0);
  EXPECT_EQ(face[1], 140);
}

TEST(CentralLightnessBin, TakesTheFirstFullestBinOfTheMiddleThird) {
  // 9 x 9: the middle third is 3 x 3 pixels; L 160 (bin 40) on 2 of them,
  // L 100 (bin 25) on 2, the rest dark: bin 0 holds 5 and wins.
  std::vector<uint8_t> px = Flat(9, 9, 0, 128, 128);
  px[3 * (3 * 9 + 3)] = 160, px[3 * (3 * 9 + 4)] = 160;
  px[3 * (4 * 9 + 3)] = 100, px[3 * (4 * 9 + 4)] = 100;
  EXPECT_EQ(CentralLightnessBin(px.data(), 9, 9), 0);
  for (int y = 3; y < 6; ++y)
    for (int x = 3; x < 6; ++x) px[3 * (y * 9 + x)] = 161;
  EXPECT_EQ(CentralLightnessBin(px.data(), 9, 9), 40);
  EXPECT_EQ(CentralLightnessBin(px.data(), 0, 0), 0);
}

}  // namespace
}  // namespace vnr
