// Rectangles, resize, mirror and rotation.
#include <cmath>
#include <limits>

#include "test_images.h"

using namespace vsktest;

namespace {

// 3 x 2 grey fixture:  1 2 3
//                      4 5 6
const std::vector<uint8_t> kTiny = {1, 2, 3, 4, 5, 6};

struct RectCase {
  // Corners are inclusive: (0, 0) to (0, 0) is one pixel.
  int x1, y1, x2, y2;
  // Chooses VSK_CopyRectReplicateBorder over VSK_CopyRect.
  bool replicate;
  Size size;
  std::vector<uint8_t> grey;
};

}  // namespace

TEST(CopyRect, CornersInsideOutsideAndNegative) {
  // From (-1, -1) to (1, 0) the result is 3 x 2; row -1 is outside, and row 0 holds x = -1, 0, 1.
  // Plain copy gives 0, 1, 2 there; replicate takes the nearest pixel, so row -1 repeats row 0 and
  // x = -1 repeats x = 0: 1, 1, 2.
  const RectCase cases[] = {
      {1, 0, 2, 1, false, {2, 2}, {2, 3, 5, 6}},
      {1, 0, 2, 1, true, {2, 2}, {2, 3, 5, 6}},
      {-1, -1, 1, 0, false, {3, 2}, {0, 0, 0, 0, 1, 2}},
      {-1, -1, 1, 0, true, {3, 2}, {1, 1, 2, 1, 1, 2}},
      {2, 1, 4, 2, false, {3, 2}, {6, 0, 0, 0, 0, 0}},
      {2, 1, 4, 2, true, {3, 2}, {6, 6, 6, 6, 6, 6}},
      {5, -5, 6, -5, false, {2, 1}, {0, 0}},
      {5, -5, 6, -5, true, {2, 1}, {3, 3}},
      {-1, 0, 3, 1, true, {5, 2}, {1, 1, 2, 3, 3, 4, 4, 5, 6, 6}},
      {0, 0, 0, 0, false, {1, 1}, {1}},
  };
  Handle src(MakeImage(3, 2, VSK_MODE_GREY8, kTiny));
  for (const RectCase &c : cases) {
    Handle dst(MakeEmpty());
    // Both functions share a signature, so one pointer serves both.
    auto copy = c.replicate ? VSK_CopyRectReplicateBorder : VSK_CopyRect;
    ASSERT_EQ(copy(src.get(), c.x1, c.y1, c.x2, c.y2, dst.get()), VSK_OK);
    EXPECT_EQ(SizeOf(dst.get()), c.size);
    EXPECT_EQ(Pixels(dst.get(), VSK_MODE_GREY8), c.grey)
        << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") replicate "
        << c.replicate;
  }
}

TEST(CopyRect, KeepsAlphaAndAllowsSourceAsDestination) {
  Handle image(MakeImage(2, 1, VSK_MODE_RGBA32, {1, 2, 3, 4, 5, 6, 7, 8}));
  // Source and destination are the same image; x = 2 lies outside and repeats x = 1, so both
  // pixels become 5, 6, 7, 8.
  ASSERT_EQ(VSK_CopyRectReplicateBorder(image.get(), 1, 0, 2, 0, image.get()), VSK_OK);
  EXPECT_EQ(Pixels(image.get(), VSK_MODE_RGBA32), (std::vector<uint8_t>{5, 6, 7, 8, 5, 6, 7, 8}));
}

TEST(CopyRect, EmptySourceAndBadCorners) {
  Handle empty(MakeEmpty());
  Handle dst(MakeEmpty());
  // A plain copy of an empty source is all outside and so zero-filled.
  ASSERT_EQ(VSK_CopyRect(empty.get(), -1, -1, 0, 0, dst.get()), VSK_OK);
  EXPECT_EQ(SizeOf(dst.get()), (Size{2, 2}));
  EXPECT_EQ(Pixels(dst.get(), VSK_MODE_RGB24), std::vector<uint8_t>(12, 0));
  // With no pixels there is no border to repeat, so the replicating copy refuses an empty source.
  EXPECT_EQ(VSK_CopyRectReplicateBorder(empty.get(), 0, 0, 1, 1, dst.get()), VSK_ERR_EMPTY_IMAGE);
  Handle src(MakeImage(3, 2, VSK_MODE_GREY8, kTiny));
  // x2 left of x1, and then y2 above y1, are both refused.
  EXPECT_EQ(VSK_CopyRect(src.get(), 2, 0, 1, 1, dst.get()), VSK_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VSK_CopyRect(src.get(), 0, 1, 1, 0, dst.get()), VSK_ERR_BAD_ARGUMENT);
  // The width would be 4000000001, more than int32 holds.
  EXPECT_EQ(VSK_CopyRect(src.get(), -2000000000, 0, 2000000000, 0, dst.get()),
            VSK_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VSK_CopyRect(src.get(), 0, 0, 1, 1, VSK_NO_IMAGE), VSK_ERR_BAD_HANDLE);
  // The failed calls left the earlier 2 x 2 result in place.
  EXPECT_EQ(SizeOf(dst.get()), (Size{2, 2}));
}

TEST(Resize, OutputSizeRule) {
  struct Case {
    Size in;
    double fx, fy;
    Size out;
  };
  const Case cases[] = {
      {{10, 7}, 0.5, 0.5, {5, 4}},   // 3.5 rounds up
      {{3, 3}, 0.01, 0.01, {1, 1}},  // never below one pixel
      {{4, 2}, 2.0, 0.5, {8, 1}},
      {{5, 5}, 1.0, 1.0, {5, 5}},
      {{256, 200}, 256.4 / 256, 256.4 / 256, {256, 200}},
      {{0, 0}, 3.0, 3.0, {0, 0}},
  };
  for (const Case &c : cases) {
    Handle src(MakeImage(c.in.width, c.in.height, VSK_MODE_RGB24,
                         std::vector<uint8_t>(c.in.width * c.in.height * 3 + 1, 9)));
    Handle dst(MakeEmpty());
    ASSERT_EQ(VSK_ResizeImageXY(src.get(), c.fx, c.fy, dst.get()), VSK_OK);
    EXPECT_EQ(SizeOf(dst.get()), c.out)
        << c.in.width << "x" << c.in.height << " by " << c.fx << ", " << c.fy;
  }
  Handle src(MakeImage(2, 2, VSK_MODE_RGB24, std::vector<uint8_t>(12, 9)));
  // Zero, negative, NaN, infinite and far too large factors are all refused, here with the image
  // as its own destination.
  for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e9})
    EXPECT_EQ(VSK_ResizeImage(src.get(), bad, src.get()), VSK_ERR_BAD_ARGUMENT) << bad;
}

TEST(Resize, CubicWidenedWhenShrinking) {
  struct Case {
    std::vector<uint8_t> row;
    double factor;
    std::vector<uint8_t> out;
  };
  // Keys' cubic with a = -0.75: w(x) = 1.25|x|^3 - 2.25|x|^2 + 1 within one
  // pixel, -0.75|x|^3 + 3.75|x|^2 - 6|x| + 3 from one to two; taps past the
  // edges fall on the edge pixels.
  const Case cases[] = {
      // Centres 0.5 and 2.5, the filter twice as wide: weights 0.4395,
      // 0.1309, -0.0527, -0.0176 each way from the centre, so 52.19 and
      // 228.48.
      {{0, 100, 200, 255}, 0.5, {52, 228}},
      {{0, 90, 180}, 2.0 / 3.0, {23, 157}},
      // Centres -0.25, 0.25, 0.75, 1.25: 100 w(1.25) = -10.5 (held to 0),
      // 100 (w(0.75) + w(1.75)) = 22.7, then 77.3 and 110.5 (the cubic's
      // overshoot past the edge).
      {{0, 100}, 2.0, {0, 23, 77, 111}},
      {{10, 20, 30}, 1.0, {10, 20, 30}},  // equal size copies
  };
  // Each case runs along a row and again along a column, so both axes must give the same bytes.
  for (const Case &c : cases) {
    const int n = static_cast<int>(c.row.size());
    Handle src(MakeImage(n, 1, VSK_MODE_GREY8, c.row));
    Handle dst(MakeEmpty());
    ASSERT_EQ(VSK_ResizeImageXY(src.get(), c.factor, 1.0, dst.get()), VSK_OK);
    EXPECT_EQ(Pixels(dst.get(), VSK_MODE_GREY8), c.out) << "factor " << c.factor;
    // The same along the other axis.
    Handle column(MakeImage(1, n, VSK_MODE_GREY8, c.row));
    // Resizes the column in place, with source and destination the same.
    ASSERT_EQ(VSK_ResizeImageXY(column.get(), 1.0, c.factor, column.get()), VSK_OK);
    EXPECT_EQ(Pixels(column.get(), VSK_MODE_GREY8), c.out) << "factor " << c.factor;
  }
}

TEST(Resize, KeepsAllFourChannels) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 6 * 4; ++i) px.insert(px.end(), {10, 20, 30, 40});
  Handle image(MakeImage(6, 4, VSK_MODE_RGBA32, px));
  // 0.37 gives 2 x 1 (2.22 and 1.48 round down); 2.6 gives 16 x 10. A flat image must stay flat in
  // all four channels whether shrinking or growing.
  for (double factor : {0.37, 2.6}) {
    Handle dst(MakeEmpty());
    ASSERT_EQ(VSK_ResizeImage(image.get(), factor, dst.get()), VSK_OK);
    const std::vector<uint8_t> out = Pixels(dst.get(), VSK_MODE_RGBA32);
    // Channel k of every pixel must be 10 x (k + 1).
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 10 * (i % 4 + 1)) << factor;
  }
}

TEST(Mirror, RowsOrColumnsReverseInPlace) {
  const std::vector<uint8_t> rgba = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                     4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6};
  // The alpha byte serves as each pixel's label, 1 to 6.
  auto grey = [](const std::vector<uint8_t> &px) {
    std::vector<uint8_t> g;
    for (size_t i = 0; i < px.size(); i += 4) g.push_back(px[i + 3]);
    return g;
  };
  Handle image(MakeImage(3, 2, VSK_MODE_RGBA32, rgba));
  // false reverses the order of rows, true the order of pixels within each row.
  ASSERT_EQ(VSK_MirrorImage(image.get(), false), VSK_OK);
  EXPECT_EQ(grey(Pixels(image.get(), VSK_MODE_RGBA32)), (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
  ASSERT_EQ(VSK_MirrorImage(image.get(), true), VSK_OK);
  EXPECT_EQ(grey(Pixels(image.get(), VSK_MODE_RGBA32)), (std::vector<uint8_t>{6, 5, 4, 3, 2, 1}));
  // Mirroring needs a live image.
  EXPECT_EQ(VSK_MirrorImage(VSK_NO_IMAGE, false), VSK_ERR_BAD_HANDLE);
}

namespace {

struct Dot {
  double x, y;
};

// The centroid of channel `c` of an RGBA image over a 9 x 9 window at (x, y).
Dot Centroid(const std::vector<uint8_t> &px, int w, int h, Dot at, int c) {
  // Weights each pixel's position by its value in channel c. The 9 x 9 window is cut at the image
  // edges.
  double sx = 0, sy = 0, s = 0;
  for (int y = static_cast<int>(at.y) - 4; y <= static_cast<int>(at.y) + 4; ++y)
    for (int x = static_cast<int>(at.x) - 4; x <= static_cast<int>(at.x) + 4; ++x) {
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const double v = px[(static_cast<size_t>(y) * w + x) * 4 + c];
      sx += v * x;
      sy += v * y;
      s += v;
    }
  // (-100, -100) when the window is dark lies far from any expected point, so the check fails.
  return s > 0 ? Dot{sx / s, sy / s} : Dot{-100, -100};
}

}  // namespace

TEST(Rotate, DotsLandWhereTheirPointsTurn) {
  const int w = 80, h = 60;
  const Dot dots[] = {{20, 15}, {55, 40}, {12, 44}, {60, 10}, {40, 30}};
  std::vector<uint8_t> px(w * h * 4, 0);
  for (const Dot &d : dots)
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) {
        // Paints a 3 x 3 block centred on each dot.
        uint8_t *p = &px[((static_cast<size_t>(d.y) + y) * w + d.x + x) * 4];
        // Green and blue stay 0, so only channels 0 and 3 carry the dots.
        p[0] = 255;  // dots in red and in alpha, nothing in green and blue
        p[3] = 255;
      }
  Handle src(MakeImage(w, h, VSK_MODE_RGBA32, px));
  for (double degrees : {0.0, 30.0, -17.5, 90.0, 163.0}) {
    // The centre falls between pixels, so the turned dots do not land on whole pixels.
    const double cx = 38.5, cy = 29.25;
    Handle dst(MakeEmpty());
    ASSERT_EQ(VSK_RotateImageCenter(src.get(), degrees, cx, cy, dst.get()), VSK_OK);
    // The rotated image keeps the source size.
    ASSERT_EQ(SizeOf(dst.get()), (Size{w, h}));
    const std::vector<uint8_t> out = Pixels(dst.get(), VSK_MODE_RGBA32);
    const double a = degrees * 3.14159265358979 / 180.0;
    for (const Dot &d : dots) {
      const double dx = d.x - cx, dy = d.y - cy;
      // Turns the dot about the centre by the angle. With y pointing down, a positive angle turns
      // from +x towards +y.
      const Dot turned{dx * std::cos(a) - dy * std::sin(a) + cx,
                       dx * std::sin(a) + dy * std::cos(a) + cy};
      // Only dots at least 4 pixels inside every edge are checked, so the 9 x 9 window fits.
      if (turned.x < 4 || turned.y < 4 || turned.x > w - 5 || turned.y > h - 5) continue;
      for (int c : {0, 3}) {
        const Dot found = Centroid(out, w, h, turned, c);
        EXPECT_NEAR(found.x, turned.x, 1.0)
            << degrees << " deg, dot " << d.x << "," << d.y << " ch " << c;
        EXPECT_NEAR(found.y, turned.y, 1.0)
            << degrees << " deg, dot " << d.x << "," << d.y << " ch " << c;
      }
    }
    if (degrees == 0.0) {
      // No turn must reproduce the source byte for byte.
      EXPECT_EQ(out, px);
    }
  }
  // A NaN angle is refused.
  EXPECT_EQ(VSK_RotateImageCenter(src.get(), std::nan(""), 0, 0, src.get()), VSK_ERR_BAD_ARGUMENT);
}

TEST(Rotate, OutsideRepeatsTheEdge) {
  Handle src(MakeImage(3, 2, VSK_MODE_GREY8, kTiny));
  Handle dst(MakeEmpty());
  // Half a turn about the middle of the first column: every pixel comes from
  // the first column or from outside, left of it.
  ASSERT_EQ(VSK_RotateImageCenter(src.get(), 180.0, 0.0, 0.5, dst.get()), VSK_OK);
  EXPECT_EQ(Pixels(dst.get(), VSK_MODE_GREY8), (std::vector<uint8_t>{4, 4, 4, 1, 1, 1}));
}
