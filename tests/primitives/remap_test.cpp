/*
 * Tests Remap_8u_C1, C3 and C4 and Copy_8u_C4. The status checks must come in a fixed order, and a
 * refused call writes nothing. The maps are separate row-major float planes for x and y, and map
 * steps are in bytes. A destination pixel is written only when its mapped point lies inside the
 * region. Linear interpolation reproduces affine ramps, and the cubic reproduces a cubic. Narrow
 * sources fall back to nearest or linear. Each channel matches a one-channel remap of its plane,
 * and the linear output comes within one level of OpenCV.
 */
#include "primitives/remap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

namespace {

using RemapFn = int32_t (*)(const uint8_t *, TSizei, int32_t, const TRecti *, const float *,
                            int32_t, const float *, int32_t, uint8_t *, int32_t, TSizei, int32_t);

// Two w by h row-major maps of source coordinates; X and Y index them by column i and row j.
struct Maps {
  int32_t w, h;
  std::vector<float> x, y;
  Maps(int32_t width, int32_t height)
      : w(width), h(height), x(size_t(width) * height), y(x.size()) {}
  float &X(int i, int j) { return x[size_t(j) * w + i]; }
  float &Y(int i, int j) { return y[size_t(j) * w + i]; }
};

// Runs a remap over a packed source and destination.
int32_t RunRemap(RemapFn fn, int channels, const std::vector<uint8_t> &src, TSizei srcSize,
                 TRecti roi, const Maps &m, std::vector<uint8_t> &dst, int32_t interp) {
  // Packed rows throughout; map steps are m.w * 4 bytes because each entry is a float.
  return fn(src.data(), srcSize, srcSize.width * channels, &roi, m.x.data(), m.w * 4, m.y.data(),
            m.w * 4, dst.data(), m.w * channels, {m.w, m.h}, interp);
}

// Each row breaks one argument while keeping every argument checked earlier valid. The null map is
// reported even when the region lies outside the source. An unknown interpolation code is reported
// before a bad map step. A region starting at x = 10 of a 10-wide source gives
// PRIM_NO_INTERSECTION.
TEST(Remap, StatusTableInCheckOrder) {
  std::vector<uint8_t> src(100, 1), dst(100, 0);
  std::vector<float> map(100, 1.0f);
  const TRecti roi{0, 0, 10, 10};
  const TRecti outside{10, 0, 10, 10};
  struct Case {
    const char *what;
    const uint8_t *src;
    TSizei srcSize;
    const TRecti *roi;
    const float *xMap;
    int32_t mapStep;
    TSizei dstSize;
    int32_t interp;
    int32_t expected;
  } cases[] = {
      // clang-format off
      {"null source", nullptr, {10, 10}, &roi, map.data(), 40, {10, 10}, 2, PRIM_NULL_POINTER},
      {"null map before no-intersection", src.data(), {10, 10}, &outside, nullptr, 40, {10, 10}, 2, PRIM_NULL_POINTER},
      {"null region", src.data(), {10, 10}, nullptr, map.data(), 40, {10, 10}, 2, PRIM_NULL_POINTER},
      {"zero source width", src.data(), {0, 10}, &roi, map.data(), 40, {10, 10}, 2, PRIM_BAD_SIZE},
      {"zero destination height", src.data(), {10, 10}, &roi, map.data(), 40, {10, 0}, 2, PRIM_BAD_SIZE},
      {"supersampling code", src.data(), {10, 10}, &roi, map.data(), 40, {10, 10}, 8, PRIM_BAD_INTERPOLATION},
      {"linear with bit 31", src.data(), {10, 10}, &roi, map.data(), 40, {10, 10}, int32_t(0x80000002u), PRIM_BAD_INTERPOLATION},
      {"bad code before bad step", src.data(), {10, 10}, &roi, map.data(), -4, {10, 10}, 16, PRIM_BAD_INTERPOLATION},
      {"negative map step", src.data(), {10, 10}, &roi, map.data(), -4, {10, 10}, 2, PRIM_BAD_STEP},
      {"region starts at the right edge", src.data(), {10, 10}, &outside, map.data(), 40, {10, 10}, 2, PRIM_NO_INTERSECTION},
      {"map step of one byte accepted", src.data(), {10, 10}, &roi, map.data(), 1, {1, 1}, 2, PRIM_OK},
      // clang-format on
  };

  for (const Case &c : cases) {
    std::fill(dst.begin(), dst.end(), 0);
    const int32_t st = Remap_8u_C1(c.src, c.srcSize, 10, c.roi, c.xMap, c.mapStep, map.data(), 40,
                                   dst.data(), 10, c.dstSize, c.interp);
    EXPECT_EQ(st, c.expected) << c.what;
    // A refused call must leave the destination all zero.
    if (st != PRIM_OK) {
      EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), 100) << c.what;
    }
  }
  const TRecti negative{-1, 0, 5, 5};
  // A region with negative x gives PRIM_BAD_SIZE, not PRIM_NO_INTERSECTION.
  EXPECT_EQ(Remap_8u_C1(src.data(), {10, 10}, 10, &negative, map.data(), 40, map.data(), 40,
                        dst.data(), 10, {10, 10}, 2),
            PRIM_BAD_SIZE);
}

TEST(Remap, IdentityMapCopiesEveryFormatAndInterpolation) {
  const struct {
    RemapFn fn;
    int channels;
  } formats[] = {{Remap_8u_C1, 1}, {Remap_8u_C3, 3}, {Remap_8u_C4, 4}};
  const TSizei size{9, 7};
  for (const auto &f : formats) {
    std::vector<uint8_t> src(size_t(size.width) * size.height * f.channels);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 37 + 11);
    Maps m(size.width, size.height);
    for (int j = 0; j < size.height; ++j)
      for (int i = 0; i < size.width; ++i) m.X(i, j) = float(i), m.Y(i, j) = float(j);
    for (int32_t interp : {1, 2, 4}) {
      std::vector<uint8_t> dst(src.size(), 0);
      // The region is larger than the source and is still accepted.
      ASSERT_EQ(RunRemap(f.fn, f.channels, src, size, {0, 0, 100, 100}, m, dst, interp), PRIM_OK);
      EXPECT_EQ(dst, src) << "channels " << f.channels << " interpolation " << interp;
    }
  }
}

TEST(Remap, LinearReproducesAffineRampsExactly) {
  const TSizei size{20, 16};
  std::vector<uint8_t> src(size_t(size.width) * size.height);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) src[size_t(y) * size.width + x] = uint8_t(2 * x + 3 * y);
  Maps m(size.width, size.height);
  for (int j = 0; j < size.height; ++j)
    for (int i = 0; i < size.width; ++i) m.X(i, j) = i - 0.75f, m.Y(i, j) = j - 0.75f;
  // The last column and row themselves: weight 1 on the last sample.
  m.X(0, 0) = 19.0f, m.Y(0, 0) = 15.0f;
  std::vector<uint8_t> dst(src.size(), 0);
  ASSERT_EQ(RunRemap(Remap_8u_C1, 1, src, size, {0, 0, 20, 16}, m, dst, PRIM_INTERP_LINEAR),
            PRIM_OK);
  for (int j = 0; j < size.height; ++j)
    for (int i = 0; i < size.width; ++i) {
      if (i == 0 && j == 0) {
        // (19, 15) is the last column and row: 2*19 + 3*15 = 83.
        EXPECT_EQ(dst[0], 2 * 19 + 3 * 15);
      } else if (i == 0 || j == 0) {
        EXPECT_EQ(dst[size_t(j) * size.width + i], 0) << "point outside, untouched";
      } else {
        // 2x + 3y = integer + 1.25 rounds to integer + 1.
        EXPECT_EQ(dst[size_t(j) * size.width + i], 2 * i + 3 * j - 4) << i << "," << j;
      }
    }
}

TEST(Remap, CubicReproducesCubicsUpToTheEdges) {
  // p(x) = x(x-1)(x-2)/6 + 10 has integer samples, so the four-point
  // Lagrange cubic gives p itself everywhere, the sliding edge windows too.
  const TSizei size{10, 6};
  // The largest sample is p(9) = 94, so every value fits a byte.
  auto p = [](double x) { return x * (x - 1) * (x - 2) / 6 + 10; };
  std::vector<uint8_t> src(size_t(size.width) * size.height);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      src[size_t(y) * size.width + x] = uint8_t(std::lround(p(x)));
  Maps m(37, 1);
  for (int i = 0; i < m.w; ++i) m.X(i, 0) = i * 0.25f, m.Y(i, 0) = 2.5f;
  std::vector<uint8_t> dst(size_t(m.w), 0);
  ASSERT_EQ(RunRemap(Remap_8u_C1, 1, src, size, {0, 0, 10, 6}, m, dst, PRIM_INTERP_CUBIC), PRIM_OK);
  // Points run from 0 to 9 in quarter steps; the expected value rounds half up.
  for (int i = 0; i < m.w; ++i) EXPECT_EQ(dst[i], int(p(i * 0.25) + 0.5)) << "x = " << i * 0.25;
}

TEST(Remap, RejectedAndNaNPointsLeaveTheirPixels) {
  const TSizei size{8, 8};
  std::vector<uint8_t> src(64, 200);
  Maps m(6, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The region {2,2,4,4} accepts x and y in [2, 5], so only the first point is written; every
  // other point, including NaN and minus infinity, leaves its 7.
  const float pts[6][2] = {{5.0f, 5.0f},                        // exactly xMax, yMax
                           {std::nextafter(5.0f, 9.0f), 5.0f},  // one float past xMax
                           {2.0f, std::nextafter(2.0f, 0.0f)},  // just above yMin
                           {nan, 3.0f},
                           {3.0f, nan},
                           {-std::numeric_limits<float>::infinity(), 3.0f}};
  for (int i = 0; i < 6; ++i) m.X(i, 0) = pts[i][0], m.Y(i, 0) = pts[i][1];
  for (int32_t interp : {1, 2, 4}) {
    std::vector<uint8_t> dst(6, 7);
    ASSERT_EQ(RunRemap(Remap_8u_C1, 1, src, size, {2, 2, 4, 4}, m, dst, interp), PRIM_OK);
    EXPECT_EQ(dst, (std::vector<uint8_t>{200, 7, 7, 7, 7, 7})) << interp;
  }
}

TEST(Remap, InterpolationFallsBackOnNarrowSources) {
  // One column wide: nearest whatever was asked, at trunc(y + 0.5).
  std::vector<uint8_t> column = {10, 20, 30, 40};
  Maps m(1, 2);
  // trunc(1.4 + 0.5) = 1 reads 20, and trunc(1.5 + 0.5) = 2 reads 30.
  m.X(0, 0) = 0.0f, m.Y(0, 0) = 1.4f;
  m.X(0, 1) = 0.0f, m.Y(0, 1) = 1.5f;
  for (int32_t interp : {2, 4}) {
    std::vector<uint8_t> dst(2, 0);
    ASSERT_EQ(RunRemap(Remap_8u_C1, 1, column, {1, 4}, {0, 0, 1, 4}, m, dst, interp), PRIM_OK);
    EXPECT_EQ(dst, (std::vector<uint8_t>{20, 30}));
  }
  // Three rows high: cubic runs linear.
  const TSizei size{100, 3};
  std::vector<uint8_t> src(300);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t((i * i) % 251);
  Maps r(50, 2);
  for (int i = 0; i < 50; ++i)
    r.X(i, 0) = i * 1.9f + 0.3f, r.Y(i, 0) = 0.7f, r.X(i, 1) = i * 0.6f, r.Y(i, 1) = 1.2f;
  std::vector<uint8_t> cubic(100, 0), linear(100, 0);
  // A 3-row source has too few rows for the four-row cubic window, so the result must equal the
  // linear one.
  RunRemap(Remap_8u_C1, 1, src, size, {0, 0, 100, 3}, r, cubic, PRIM_INTERP_CUBIC);
  RunRemap(Remap_8u_C1, 1, src, size, {0, 0, 100, 3}, r, linear, PRIM_INTERP_LINEAR);
  EXPECT_EQ(cubic, linear);
}

TEST(Remap, NearestRoundsHalfUpAndCubicClampsOvershoot) {
  const TSizei size{6, 4};
  std::vector<uint8_t> src(24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) src[size_t(y) * 6 + x] = x == 0 ? 255 : 40 * x;
  Maps m(4, 1);
  m.X(0, 0) = 3.5f, m.X(1, 0) = 3.4999f, m.X(2, 0) = 0.5f, m.X(3, 0) = 0.25f;
  for (int i = 0; i < 4; ++i) m.Y(i, 0) = 1.0f;
  std::vector<uint8_t> nearest(4, 0), cubic(2, 0);
  ASSERT_EQ(RunRemap(Remap_8u_C1, 1, src, size, {0, 0, 6, 4}, m, nearest, PRIM_INTERP_NEAREST),
            PRIM_OK);
  // 3.5 rounds to column 4 (160), 3.4999 to column 3 (120), 0.5 to column 1 (40) and 0.25 to
  // column 0 (255).
  EXPECT_EQ(nearest, (std::vector<uint8_t>{160, 120, 40, 255}));
  // Steps of 255: at t = 0.5 the outer weights -1/16 push the value to
  // -15.9 and 270.9, which clamp to 0 and 255.
  const std::vector<uint8_t> steps = {255, 0,   0,   0,   0,   255, 255, 255, 255, 0,  0,
                                      0,   0,   255, 255, 255, 255, 0,   0,   0,   0,  255,
                                      255, 255, 255, 0,   0,   0,   0,   255, 255, 255};
  Maps c(2, 1);
  c.X(0, 0) = 1.5f, c.X(1, 0) = 5.5f, c.Y(0, 0) = c.Y(1, 0) = 1.0f;
  ASSERT_EQ(RunRemap(Remap_8u_C1, 1, steps, {8, 4}, {0, 0, 8, 4}, c, cubic, PRIM_INTERP_CUBIC),
            PRIM_OK);
  EXPECT_EQ(cubic[0], 0);
  EXPECT_EQ(cubic[1], 255);
  std::vector<uint8_t> dark = {0, 255, 255, 255, 0, 255, 255, 255};
  Maps d(1, 1);
  d.X(0, 0) = 0.5f, d.Y(0, 0) = 0.0f;
  std::vector<uint8_t> out(1, 7);
  ASSERT_EQ(RunRemap(Remap_8u_C1, 1, dark, {4, 2}, {0, 0, 4, 2}, d, out, PRIM_INTERP_CUBIC),
            PRIM_OK);
  // Linear halfway between 0 and 255 gives 127.5, and adding 0.5 before truncating gives 128.
  EXPECT_EQ(out[0], 128) << "a 2-row source runs linear";
}

TEST(Remap, LinearRoundingAndTheCarriedIntegerPart) {
  const TSizei size{4, 2};
  const std::vector<uint8_t> src = {10, 11, 100, 200, 10, 11, 100, 200};
  Maps m(3, 1);
  m.X(0, 0) = 0.5f, m.Y(0, 0) = 0.0f;         // 10.5 + 0.5 -> 11
  m.X(1, 0) = 0.99999994f, m.Y(1, 0) = 0.0f;  // counts as column 1, fx ~ -6e-8 -> 11
  m.X(2, 0) = 1.9999999f, m.Y(2, 0) = 0.0f;   // stays in column 1, fx ~ 1 -> 100
  std::vector<uint8_t> dst(3, 0);
  ASSERT_EQ(RunRemap(Remap_8u_C1, 1, src, size, {0, 0, 4, 2}, m, dst, PRIM_INTERP_LINEAR), PRIM_OK);
  EXPECT_EQ(dst, (std::vector<uint8_t>{11, 11, 100}));
}

TEST(Remap, CubicNearARegionEdgeWeighsTheColumnBeyondIt) {
  // Region columns 0..4 of an 8-wide image; x = 3.5 takes columns 2..5 with
  // weights -1/16, 9/16, 9/16, -1/16, column 5 lying outside the region.
  const TSizei size{8, 4};
  std::vector<uint8_t> src(32, 100);
  for (int y = 0; y < 4; ++y) src[size_t(y) * 8 + 5] = 228;
  Maps m(1, 1);
  m.X(0, 0) = 3.5f, m.Y(0, 0) = 1.0f;
  std::vector<uint8_t> dst(1, 0);
  ASSERT_EQ(RunRemap(Remap_8u_C1, 1, src, size, {0, 0, 5, 4}, m, dst, PRIM_INTERP_CUBIC), PRIM_OK);
  // -100/16 + 900/16 + 900/16 - 228/16 = 1472/16 = 92; the linear blend of columns 3 and 4 stays
  // 100.
  EXPECT_EQ(dst[0], 92);  // 100 - 128 / 16
  std::vector<uint8_t> lin(1, 0);
  ASSERT_EQ(RunRemap(Remap_8u_C1, 1, src, size, {0, 0, 5, 4}, m, lin, PRIM_INTERP_LINEAR), PRIM_OK);
  EXPECT_EQ(lin[0], 100);
}

TEST(Remap, MatchesOpenCvLinearWithinOneLevel) {
  const int W = 64, H = 48;
  cv::Mat src(H, W, CV_8UC4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      src.at<cv::Vec4b>(y, x) =
          cv::Vec4b(uint8_t(x * 4), uint8_t(y * 5), uint8_t((x * y) % 256), uint8_t(128 + x - y));
  // Blurring smooths the synthetic pattern before the remap.
  cv::GaussianBlur(src, src, {5, 5}, 1.5);
  std::mt19937 rng(7);
  // The upper bound of W - 1.001 keeps every point below the last column and row.
  std::uniform_real_distribution<float> ux(0.0f, W - 1.001f), uy(0.0f, H - 1.001f);
  cv::Mat mx(40, 50, CV_32F), my(40, 50, CV_32F);
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 50; ++i) mx.at<float>(j, i) = ux(rng), my.at<float>(j, i) = uy(rng);
  cv::Mat peer;
  cv::remap(src, peer, mx, my, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  cv::Mat ours(40, 50, CV_8UC4, cv::Scalar::all(0));
  const TRecti roi{0, 0, W, H};
  ASSERT_EQ(Remap_8u_C4(src.data, {W, H}, int32_t(src.step), &roi, mx.ptr<float>(),
                        int32_t(mx.step), my.ptr<float>(), int32_t(my.step), ours.data,
                        int32_t(ours.step), {50, 40}, PRIM_INTERP_LINEAR),
            PRIM_OK);
  cv::Mat diff;
  cv::absdiff(ours, peer, diff);
  double maxDiff = 0;
  cv::minMaxLoc(diff.reshape(1), nullptr, &maxDiff);
  // Channels are flattened by reshape(1) so that minMaxLoc takes the largest difference over all
  // of them.
  EXPECT_LE(maxDiff, 1.0);
}

TEST(Remap, InterleavedChannelsEachMatchTheOneChannelRemap) {
  const TSizei size{23, 19};
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> ux(-1.0f, 23.0f), uy(-1.0f, 19.0f);
  Maps m(15, 12);
  for (float &v : m.x) v = ux(rng);
  for (float &v : m.y) v = uy(rng);
  // A region offset from the origin, with map points from -1 to past the far edge, puts accepted
  // and refused points in every interpolation.
  const TRecti roi{2, 1, 18, 16};
  for (int channels : {3, 4}) {
    std::vector<uint8_t> src(size_t(size.width) * size.height * channels);
    for (auto &b : src) b = uint8_t(rng());
    for (int32_t interp : {1, 2, 4}) {
      std::vector<uint8_t> dst(size_t(m.w) * m.h * channels, 0);
      RunRemap(channels == 3 ? Remap_8u_C3 : Remap_8u_C4, channels, src, size, roi, m, dst, interp);
      for (int c = 0; c < channels; ++c) {
        std::vector<uint8_t> plane(size_t(size.width) * size.height), one(size_t(m.w) * m.h, 0);
        for (size_t i = 0; i < plane.size(); ++i) plane[i] = src[i * channels + c];
        RunRemap(Remap_8u_C1, 1, plane, size, roi, m, one, interp);
        // Refused pixels stay 0 in both outputs, so they compare equal too.
        for (size_t i = 0; i < one.size(); ++i)
          ASSERT_EQ(dst[i * channels + c], one[i])
              << channels << " channels, interpolation " << interp;
      }
    }
  }
}

TEST(Copy8uC4, StatusesAndRowSteps) {
  std::vector<uint8_t> src(48), dst(48, 0);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i + 1);
  // Width 0 with valid pointers gives PRIM_BAD_SIZE, while the same call with a null source gives
  // PRIM_NULL_POINTER, so the pointer is checked first.
  EXPECT_EQ(Copy_8u_C4(src.data(), 12, dst.data(), 12, {0, 4}), PRIM_BAD_SIZE);
  EXPECT_EQ(Copy_8u_C4(nullptr, 12, dst.data(), 12, {0, 4}), PRIM_NULL_POINTER);
  EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), 48);
  ASSERT_EQ(Copy_8u_C4(src.data(), 12, dst.data(), 12, {3, 4}), PRIM_OK);
  EXPECT_EQ(dst, src);
  std::vector<uint8_t> rep(48, 0);
  // A source step of 0 reads the same 12 bytes for every row, so the first row repeats into all
  // four.
  ASSERT_EQ(Copy_8u_C4(src.data(), 0, rep.data(), 12, {3, 4}), PRIM_OK);
  for (int r = 0; r < 4; ++r)
    EXPECT_TRUE(std::equal(src.begin(), src.begin() + 12, rep.begin() + r * 12));
}

}  // namespace
