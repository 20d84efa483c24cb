// The measures of the expression check on small frames drawn here: a disc
// of skin on the flat background, with holes, notches and loose pieces.
#include <gtest/gtest.h>

#include "frame_measures.h"

namespace masquer::testing {
namespace {

using mqhost::Image;

constexpr std::array<uint8_t, 3> kGreen{0, 255, 128};
constexpr uint8_t kSkin[3] = {220, 170, 150};

// A 40 x 40 frame of background with a skin disc of radius 12 at (20, 20).
Image Disc() {
  Image img{40, 40, std::vector<uint8_t>(40 * 40 * 4, 255)};
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool in = (x - 20) * (x - 20) + (y - 20) * (y - 20) <= 144;
      for (int c = 0; c < 3; ++c) img.rgba[(y * 40 + x) * 4 + c] = in ? kSkin[c] : kGreen[c];
    }
  return img;
}

void Paint(Image &img, int x0, int y0, int x1, int y1, const uint8_t *rgb) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) std::copy(rgb, rgb + 3, &img.rgba[(y * img.width + x) * 4]);
}

TEST(FrameMeasures, BackgroundShareCountsHowMuchOfTheColourShows) {
  EXPECT_FLOAT_EQ(BackgroundShare(kGreen.data(), kGreen), 1.0f);
  EXPECT_LT(BackgroundShare(kSkin, kGreen), 0.0f);
  const uint8_t grey[3] = {128, 128, 128};
  EXPECT_FLOAT_EQ(BackgroundShare(grey, kGreen), 0.0f);
  uint8_t half[3], quarter[3];  // the background over a half and a quarter of skin pixels
  for (int c = 0; c < 3; ++c) {
    half[c] = static_cast<uint8_t>((kSkin[c] + kGreen[c]) / 2);
    quarter[c] = static_cast<uint8_t>((3 * kSkin[c] + kGreen[c]) / 4);
  }
  EXPECT_GT(BackgroundShare(half, kGreen), 0.25f);
  EXPECT_LT(BackgroundShare(quarter, kGreen), 0.25f);
}

TEST(FrameMeasures, HolesAreEnclosedBackgroundOrBackgroundInsideTheOutline) {
  const Image neutral = Disc();
  const Mask outline = Eroded(FilledOutline(BackgroundOf(neutral, kGreen, 0.25f)), 1);
  EXPECT_EQ(Holes(BackgroundOf(neutral, kGreen, 0.25f), outline).Count(), 0);
  EXPECT_EQ(PieceSizes(BackgroundOf(neutral, kGreen, 0.25f)).size(), 1u);
  EXPECT_EQ(BoundsOf(FilledOutline(BackgroundOf(neutral, kGreen, 0.25f))).Width(), 25);

  Image hole = Disc();  // a speck inside: enclosed
  Paint(hole, 18, 18, 20, 19, kGreen.data());
  EXPECT_EQ(Holes(BackgroundOf(hole, kGreen, 0.25f), outline).Count(), 2);

  Image notch = Disc();  // a notch open to the outside, reaching inside the outline
  Paint(notch, 19, 26, 21, 40, kGreen.data());
  const Mask notch_bg = BackgroundOf(notch, kGreen, 0.25f);
  EXPECT_EQ(Holes(notch_bg, Mask{40, 40, std::vector<uint8_t>(1600, 0)}).Count(),
            0);  // not enclosed
  EXPECT_GT(Holes(notch_bg, outline).Count(), 0);

  Image split = Disc();  // a band across cuts the head in two, and a loose pixel
  Paint(split, 0, 19, 40, 21, kGreen.data());
  Paint(split, 2, 2, 3, 3, kSkin);
  const std::vector<int> pieces = PieceSizes(BackgroundOf(split, kGreen, 0.25f));
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces.back(), 1);
}

TEST(FrameMeasures, ChangesAreCountedInTheBoxAndSplitAtTheMidline) {
  const Image a = Disc();
  Image b = Disc();
  const uint8_t dark[3] = {100, 60, 50};
  Paint(b, 10, 15, 14, 20, dark);  // 20 pixels left of x = 20
  Paint(b, 25, 15, 27, 20, dark);  // 10 right of it
  const Change all = Changed(a, b, {0, 0, 40, 40}, 24, 20);
  EXPECT_EQ(all.pixels, 30);
  EXPECT_EQ(all.left, 20);
  EXPECT_EQ(Changed(a, b, {20, 0, 40, 40}, 24, 20).pixels, 10);
  EXPECT_EQ(Changed(a, b, {0, 0, 40, 40}, 200, 20).pixels, 0);
}

}  // namespace
}  // namespace masquer::testing
