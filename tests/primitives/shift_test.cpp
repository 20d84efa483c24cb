#include "primitives/shift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Shift(const Bytes& src, int step, TSizei roi, float dx, float dy) {
  Bytes dst(size_t(roi.width) * roi.height, 0);
  EXPECT_EQ(
      ShiftSubpixel_8u_C1(src.data(), step, dst.data(), roi.width, roi, dx, dy),
      PRIM_OK);
  return dst;
}

Bytes RandomPlane(int w, int h) {
  std::mt19937 rng(3);
  Bytes p(size_t(w) * h);
  for (auto& b : p) b = uint8_t(rng());
  return p;
}

TEST(ShiftSubpixel, Statuses) {
  Bytes src(64, 1), dst(64, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const uint8_t* src;
    int32_t srcStep, dstStep;
    TSizei roi;
    float dx;
    int32_t status;
  } cases[] = {
      {nullptr, 8, 8, {0, 0}, 0.5f, PRIM_NULL_POINTER},
      {src.data(), 8, 8, {7, 0}, 0.5f, PRIM_BAD_SIZE},
      {src.data(), 6, 8, {7, 7}, 0.5f, PRIM_BAD_STEP},
      {src.data(), 8, 6, {7, 7}, 0.5f, PRIM_BAD_STEP},
      {src.data(), 8, 8, {7, 7}, nan, PRIM_BAD_ARGUMENT},
      {src.data(),
       8,
       8,
       {7, 7},
       std::numeric_limits<float>::infinity(),
       PRIM_BAD_ARGUMENT},
      {src.data(), 7, 7, {7, 7}, 0.5f, PRIM_OK},  // step = width passes
  };
  for (const auto& c : cases) {
    std::fill(dst.begin(), dst.end(), 0);
    EXPECT_EQ(ShiftSubpixel_8u_C1(c.src, c.srcStep, dst.data(), c.dstStep,
                                  c.roi, c.dx, 0.25f),
              c.status);
    if (c.status != PRIM_OK) {
      EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), 64);
    }
  }
}

TEST(ShiftSubpixel, OnlyTheFractionCounts) {
  const Bytes src = RandomPlane(17, 13);
  const TSizei roi{16, 12};
  const struct {
    float a, b;
  } same[] = {{3.25f, 0.25f}, {-0.25f, 0.75f}, {-1.0f, 0.0f}, {-2.5f, 0.5f}};
  for (const auto& s : same) {
    EXPECT_EQ(Shift(src, 17, roi, s.a, 0.3f), Shift(src, 17, roi, s.b, 0.3f))
        << s.a;
    EXPECT_EQ(Shift(src, 17, roi, 0.6f, s.a), Shift(src, 17, roi, 0.6f, s.b))
        << s.a;
  }
}

TEST(ShiftSubpixel, IdentityNeighbourAndConstant) {
  const Bytes src = RandomPlane(17, 13);
  const TSizei roi{16, 12};
  const Bytes zero = Shift(src, 17, roi, 0.0f, 0.0f);
  // A fraction of at least 16383.5 / 16384 takes the right neighbour whole.
  const Bytes right = Shift(src, 17, roi, 0.99998f, 0.0f);
  const Bytes down = Shift(src, 17, roi, 0.0f, 0.99998f);
  for (int y = 0; y < roi.height; ++y)
    for (int x = 0; x < roi.width; ++x) {
      EXPECT_EQ(zero[size_t(y) * 16 + x], src[size_t(y) * 17 + x]);
      EXPECT_EQ(right[size_t(y) * 16 + x], src[size_t(y) * 17 + x + 1]);
      EXPECT_EQ(down[size_t(y) * 16 + x], src[size_t(y + 1) * 17 + x]);
    }
  for (float f : {0.0f, 0.5f, 0.123f, 0.77f, 0.99999f})
    for (uint8_t v : {0, 1, 128, 254, 255})
      EXPECT_EQ(Shift(Bytes(9 * 9, v), 9, {8, 8}, f, 1.0f - f), Bytes(64, v))
          << f << " " << int(v);
}

TEST(ShiftSubpixel, HalfPixelMixesAllFour) {
  // dx = dy = 0.5: weights 4093, 4097, 4097, 4097 (the top-left gives the
  // excess back).
  const Bytes src = {0, 200, 100, 40, 255, 0};  // 3 x 2
  const Bytes out = Shift(src, 3, {2, 1}, 0.5f, 0.5f);
  EXPECT_EQ(out[0],
            (0 * 4093 + 200 * 4097 + 40 * 4097 + 255 * 4097 + 8192) >> 14);
  EXPECT_EQ(out[1],
            (200 * 4093 + 100 * 4097 + 255 * 4097 + 0 * 4097 + 8192) >> 14);
}

}  // namespace
