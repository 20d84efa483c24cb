// The alpha mask and the teeth and socket textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <visagekit/feature_points.h>

#include "data_readers.h"

namespace datatest {
namespace {

// The alpha mask and its grid, read once for each test.
class AlphaMask : public ::testing::Test {
 protected:
  void SetUp() override {
    mask = ReadPng("alpha.png");
    grid = ReadGrid("alpha.grd");
    ASSERT_TRUE(mask && grid);
    ASSERT_EQ(mask->channels, 4);
  }
  // The mask's alpha at image point (x, y).
  int alpha(double x, double y) const { return mask->At(int(x), int(y))[3]; }

  std::optional<Picture> mask;
  std::optional<std::vector<Point>> grid;
};

TEST_F(AlphaMask, IsOpaqueOnTheFaceClearOutsideAndFeathered) {
  for (int p : {VSK_FP_LEFT_EYE_CENTRE, VSK_FP_RIGHT_EYE_CENTRE, VSK_FP_NOSE_TIP,
                VSK_FP_UPPER_INNER_LIP, VSK_FP_LEFT_CHEEK, VSK_FP_LEFT_BROW_MIDDLE}) {
    EXPECT_EQ(alpha((*grid)[p].x, (*grid)[p].y), 255) << "point " << p;
  }
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(mask->width - 1, mask->height - 1), 0);
  // Below the chin: clear; the feather holds values between.
  const Point chin = (*grid)[VSK_FP_CHIN];
  EXPECT_EQ(alpha(chin.x, chin.y + 6), 0);
  int partial = 0;
  for (size_t i = 3; i < mask->pixels.size(); i += 4)
    partial += mask->pixels[i] > 0 && mask->pixels[i] < 255;
  EXPECT_GT(partial, 1000);
}

// Where the mask ends beside the face. Level with a brow's outer end the
// mask is clear a little beyond it (a turned face's far temple ends there
// in the photo), keeping at most the faint trace that lines the sides;
// just outside the cheeks' outline it keeps that trace (a turned face's
// fitted head folds there and takes texels from outside the outline,
// whose colour a clear texel would lose), and further out it is clear.
TEST_F(AlphaMask, DrawsInAtTheTemplesAndLinesTheSidesWithATrace) {
  const auto &g = *grid;
  const double eyes = g[VSK_FP_RIGHT_EYE_CENTRE].x - g[VSK_FP_LEFT_EYE_CENTRE].x;
  struct Case {
    int point;
    double outward;  // eye distances beyond the point, away from the face's middle
    int least, most;
  };
  const Case cases[] = {
      {VSK_FP_LEFT_BROW_OUTER, 0.15, 0, 4}, {VSK_FP_RIGHT_BROW_OUTER, 0.15, 0, 4},
      {VSK_FP_LEFT_OUTLINE_2, 0.05, 1, 4},  {VSK_FP_RIGHT_OUTLINE_2, 0.05, 1, 4},
      {VSK_FP_LEFT_OUTLINE_4, 0.05, 1, 4},  {VSK_FP_RIGHT_OUTLINE_4, 0.05, 1, 4},
      {VSK_FP_LEFT_OUTLINE_3, 0.2, 0, 0},   {VSK_FP_RIGHT_OUTLINE_3, 0.2, 0, 0},
  };
  const double middle = 0.5 * (g[VSK_FP_LEFT_EYE_CENTRE].x + g[VSK_FP_RIGHT_EYE_CENTRE].x);
  for (const Case &c : cases) {
    const Point p = g[c.point];
    const double x = p.x + (p.x < middle ? -1 : 1) * c.outward * eyes;
    EXPECT_GE(alpha(x, p.y), c.least) << "point " << c.point;
    EXPECT_LE(alpha(x, p.y), c.most) << "point " << c.point;
  }
}

// A column of a teeth texture inside a central incisor, just beside the
// arch's middle.
int IncisorColumn(const Picture &teeth) { return teeth.width * 17 / 32; }

// Each texture is read at a point inside a central incisor, half way
// between the biting edge and the gum: the upper teeth fill the texture, the
// lower teeth its upper half (the tongue lies in the lower half). Every
// texel is opaque: the renderer carries a texel's alpha into the frame, so
// a clear one would show the layer below the head through the mouth.
TEST(TeethTextures, AreSquareOpaqueRgbaWithLightTeeth) {
  for (auto [name, row] :
       {std::pair{"wrl/Head_teethUpper.png", 0.5}, std::pair{"wrl/Head_teethLower.png", 0.09}}) {
    const auto teeth = ReadPng(name);
    ASSERT_TRUE(teeth) << name;
    EXPECT_EQ(teeth->channels, 4) << name;
    EXPECT_EQ(teeth->width, teeth->height) << name;
    const uint8_t *middle = teeth->At(IncisorColumn(*teeth), int(teeth->height * row));
    EXPECT_GT(middle[0], 180) << name << ": teeth are light";
    int clear = 0;
    for (size_t i = 3; i < teeth->pixels.size(); i += 4) clear += teeth->pixels[i] != 255;
    EXPECT_EQ(clear, 0) << name;
  }
}

// The renderer samples textures without filtering them down, so teeth only
// read as teeth when each crown is a broad light shape: along the middle of
// the upper teeth, from the arch's middle to its end, the light runs (the
// crowns between their darker seams) are few and each several texels wide.
TEST(TeethTextures, CrownsAreBroadNotStripes) {
  const auto teeth = ReadPng("wrl/Head_teethUpper.png");
  ASSERT_TRUE(teeth);
  const int y = teeth->height / 2;
  std::vector<int> brightness;
  for (int x = teeth->width / 2; x < teeth->width; ++x) {
    const uint8_t *p = teeth->At(x, y);
    brightness.push_back(p[0] + p[1] + p[2]);
  }
  int crowns = 0, run = 0, shortest = teeth->width;
  for (size_t i = 1; i + 1 < brightness.size(); ++i) {
    const bool seam = brightness[i] < brightness[i - 1] && brightness[i] <= brightness[i + 1];
    if (seam) {
      if (run > 0) shortest = std::min(shortest, run), ++crowns;
      run = 0;
    } else {
      ++run;
    }
  }
  EXPECT_GE(crowns, 4);
  EXPECT_LE(crowns, 8);
  EXPECT_GE(shortest, 4);
}

// Drawn a few pixels wide, a hard seam between crowns reads as a bar code
// and a black notch at the biting edge as a dark dot. Across the crowns'
// body (rows from a sixth to a half of the crown's height above the biting
// edge) no texel differs from its neighbour by more than a faint seam; at
// the biting edge the notches between crowns stay half tones. The row turns
// away from the light toward the mouth's corners: its ends are darker than
// its middle.
TEST(TeethTextures, SeamsAreSoftAndTheRowDarkensTowardTheCorners) {
  struct Case {
    const char *name;
    int bodyFrom, bodyTo, edgeFrom, edgeTo;  // texel rows
  };
  for (const Case &c : {Case{"wrl/Head_teethUpper.png", 72, 110, 118, 127},
                        Case{"wrl/Head_teethLower.png", 6, 18, 0, 3}}) {
    const auto teeth = ReadPng(c.name);
    ASSERT_TRUE(teeth) << c.name;
    auto brightness = [&](int x, int y) {
      const uint8_t *p = teeth->At(x, y);
      return double(p[0] + p[1] + p[2]);
    };
    auto steepestStep = [&](int from, int to) {
      double steepest = 0.0;
      for (int y = from; y <= to; ++y) {
        for (int x = 0; x + 1 < teeth->width; ++x) {
          const double a = brightness(x, y), b = brightness(x + 1, y);
          steepest = std::max(steepest, std::abs(a - b) / std::max(a, b));
        }
      }
      return steepest;
    };
    EXPECT_LT(steepestStep(c.bodyFrom, c.bodyTo), 0.12) << c.name;
    EXPECT_LT(steepestStep(c.edgeFrom, c.edgeTo), 0.45) << c.name;
    const int y = (c.bodyFrom + c.bodyTo) / 2, middle = IncisorColumn(*teeth);
    for (int x : {0, teeth->width - 1})
      EXPECT_LT(brightness(x, y), 0.8 * brightness(middle, y)) << c.name << " at " << x;
  }
}

// A flat white slab reads as a denture pasted into the mouth and blazes on a
// dim photo. Down the middle of a central incisor the crown is ivory (its
// blue well below its red) and lit in one band, shaded toward both its ends:
// the biting edge, where the mouth's dark shows through, and the neck, in
// the lip's shadow.
TEST(TeethTextures, CrownsAreIvoryAndShadedTowardBothEnds) {
  const auto teeth = ReadPng("wrl/Head_teethUpper.png");
  ASSERT_TRUE(teeth);
  const int x = IncisorColumn(*teeth);
  auto brightness = [&](int y) {
    const uint8_t *p = teeth->At(x, y);
    return double(p[0] + p[1] + p[2]);
  };
  int lit = 0;
  for (int y = 1; y < teeth->height; ++y) {
    if (brightness(y) > brightness(lit)) lit = y;
  }
  const uint8_t *peak = teeth->At(x, lit);
  EXPECT_LT(int(peak[2]), 0.85 * peak[0]);
  EXPECT_LT(brightness(teeth->height - 1), 0.8 * brightness(lit)) << "at the biting edge";
  EXPECT_LT(brightness(teeth->height * 7 / 16), 0.8 * brightness(lit)) << "toward the neck";
}

// The mouth's inside: dark everywhere, darkest in the middle (deep inside)
// and a warmer red at the border (just inside the lips). The socket's left
// corner shares the middle's texel, so the middle keeps some of the red:
// black there drew a black wedge into the left mouth corner of a turned
// head, beside the dark red one on the right.
TEST(SocketTexture, IsSquareDarkAndDeepestInTheMiddle) {
  const auto socket = ReadBmp("wrl/head_sock.bmp");
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->width, socket->height);
  EXPECT_LT(*std::max_element(socket->pixels.begin(), socket->pixels.end()), 110);
  const uint8_t *middle = socket->At(socket->width / 2, socket->height / 2);
  const uint8_t *border = socket->At(0, socket->height / 2);
  EXPECT_GT(border[0], middle[0] + 40);
  EXPECT_GT(middle[0], 0.4 * border[0]);
  // Not black: the renderer treats black as empty.
  for (size_t i = 0; i < socket->pixels.size(); i += 3) {
    ASSERT_GT(socket->pixels[i] + socket->pixels[i + 1] + socket->pixels[i + 2], 0);
  }
}

}  // namespace
}  // namespace datatest
