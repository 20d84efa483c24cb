/*
 * Checks the 8-bit subpixel shift and the mix kernels beneath it: each output blends a pixel with
 * its right, lower and diagonal neighbours, so every source here has one more column and row than
 * the ROI. The public entries are tested for argument statuses, dependence on the fractional part
 * of the shift alone, exact copies and constants, and one hand-worked half-pixel blend. The kernel
 * templates are compared with closed 2 x 2 formulas for each element type, rows per step and the
 * edge-filled shape, and every available vector form must reproduce the plain kernel's bytes, in
 * place too. The four-channel entry must equal shifting each channel as its own plane.
 */
#include "primitives/shift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "shift/mix_kernels.h"
#include "shift/mix_rows_8u.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The output is tightly packed, with step equal to the ROI width. A failing status is reported,
// but the buffer is still returned.
Bytes Shift(const Bytes &src, int step, TSizei roi, float dx, float dy) {
  Bytes dst(size_t(roi.width) * roi.height, 0);
  EXPECT_EQ(ShiftSubpixel_8u_C1(src.data(), step, dst.data(), roi.width, roi, dx, dy), PRIM_OK);
  return dst;
}

Bytes RandomPlane(int w, int h) {
  // A fixed seed, so two calls of the same size return the same plane.
  std::mt19937 rng(3);
  Bytes p(size_t(w) * h);
  for (auto &b : p) b = uint8_t(rng());
  return p;
}

TEST(ShiftSubpixel, Statuses) {
  Bytes src(64, 1), dst(64, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // One fault per case: null source, zero height, a step below the width of 7 on either side, or a
  // NaN or infinite dx. The last case shows that a step equal to the width is accepted.
  const struct {
    const uint8_t *src;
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
      {src.data(), 8, 8, {7, 7}, inf, PRIM_BAD_ARGUMENT},
      {src.data(), 7, 7, {7, 7}, 0.5f, PRIM_OK},  // step = width passes
  };
  for (const auto &c : cases) {
    std::fill(dst.begin(), dst.end(), 0);
    EXPECT_EQ(ShiftSubpixel_8u_C1(c.src, c.srcStep, dst.data(), c.dstStep, c.roi, c.dx, 0.25f),
              c.status);
    if (c.status != PRIM_OK) {
      // A rejected call must leave all 64 zeroed bytes as they were.
      EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), 64);
    }
  }
}

TEST(ShiftSubpixel, OnlyTheFractionCounts) {
  const Bytes src = RandomPlane(17, 13);
  const TSizei roi{16, 12};
  // Each pair differs by a whole number of pixels. -0.25 against 0.75 shows a negative shift keeps
  // the fraction v - floor(v), and -1 matches no shift.
  const struct {
    float a, b;
  } same[] = {{3.25f, 0.25f}, {-0.25f, 0.75f}, {-1.0f, 0.0f}, {-2.5f, 0.5f}};
  for (const auto &s : same) {
    // Each pair is tried on both axes, with the other shift held at a fraction.
    EXPECT_EQ(Shift(src, 17, roi, s.a, 0.3f), Shift(src, 17, roi, s.b, 0.3f)) << s.a;
    EXPECT_EQ(Shift(src, 17, roi, 0.6f, s.a), Shift(src, 17, roi, 0.6f, s.b)) << s.a;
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
      // The output step is 16 against the source step of 17.
      EXPECT_EQ(zero[size_t(y) * 16 + x], src[size_t(y) * 17 + x]);
      EXPECT_EQ(right[size_t(y) * 16 + x], src[size_t(y) * 17 + x + 1]);
      EXPECT_EQ(down[size_t(y) * 16 + x], src[size_t(y + 1) * 17 + x]);
    }
  // Weights that sum to one keep a constant plane constant for any fraction, including the end
  // values 0 and 255.
  for (float f : {0.0f, 0.5f, 0.123f, 0.77f, 0.99999f})
    for (uint8_t v : {0, 1, 128, 254, 255})
      EXPECT_EQ(Shift(Bytes(9 * 9, v), 9, {8, 8}, f, 1.0f - f), Bytes(64, v)) << f << " " << int(v);
}

TEST(ShiftSubpixel, HalfPixelMixesAllFour) {
  // dx = dy = 0.5: weights 4093, 4097, 4097, 4097 (the top-left gives the
  // excess back).
  const Bytes src = {0, 200, 100, 40, 255, 0};  // 3 x 2
  const Bytes out = Shift(src, 3, {2, 1}, 0.5f, 0.5f);
  // 495 x 4097 + 8192 = 2036207, which shifted right by 14 gives 124. The top-left 0 makes its
  // smaller weight irrelevant here.
  EXPECT_EQ(out[0], (0 * 4093 + 200 * 4097 + 40 * 4097 + 255 * 4097 + 8192) >> 14);
  // Here the 200 takes the 4093: 818600 + 355 x 4097 + 8192 = 2281227, which gives 139.
  EXPECT_EQ(out[1], (200 * 4093 + 100 * 4097 + 255 * 4097 + 0 * 4097 + 8192) >> 14);
}

// The mix kernel family over its element types, weight kinds, rows per step
// and both shapes, against the 2 x 2 formula.
template <class Src, class Dst, class Weights>
void CheckMixFamily(const Weights &w,
                    double (*expected)(const Weights &, double, double, double, double)) {
  using namespace prim::shift;
  const int W = 9, H = 7;
  std::mt19937 rng(21);
  // One extra column and row for the neighbour taps. Values stay below 256, so every Src type
  // holds them.
  std::vector<Src> src(size_t(W + 1) * (H + 1));
  for (auto &v : src) v = Src(rng() % 256);
  const int32_t srcStep = int32_t((W + 1) * sizeof(Src)), dstStep = int32_t(W * sizeof(Dst));
  std::vector<Dst> one(size_t(W) * H), two(one.size()), four(one.size()), edge(one.size());
  // One, two and four rows per step must give identical output.
  MixPlain<1>(src.data(), srcStep, one.data(), dstStep, {W, H}, w);
  MixPlain<2>(src.data(), srcStep, two.data(), dstStep, {W, H}, w);
  MixPlain<4>(src.data(), srcStep, four.data(), dstStep, {W, H}, w);
  EXPECT_EQ(one, two);
  EXPECT_EQ(one, four);
  auto at = [&](int x, int y) { return double(src[size_t(y) * (W + 1) + x]); };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      ASSERT_EQ(double(one[size_t(y) * W + x]),
                expected(w, at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)))
          << x << "," << y;
  // Edge-filled over a 5-pixel source row: 2 outputs left, 3 right.
  MixEdgeFilled<2>(src.data(), srcStep, edge.data(), dstStep, {W, H}, w, 2, 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Outputs 0, 1 and 6 to 8 are edge fills that use one source column for both horizontal
      // taps. Outputs 2 to 5 blend columns x - 2 and x - 1 of the 5-pixel row.
      const int c = std::clamp(x - 2, 0, 4), c1 = x < 2 || x >= 6 ? c : c + 1;
      ASSERT_EQ(double(edge[size_t(y) * W + x]),
                expected(w, at(c, y), at(c1, y), at(c, y + 1), at(c1, y + 1)))
          << x << "," << y;
    }
}

// The expected value adds the four float products in this fixed order, and ASSERT_EQ requires the
// kernel's float result to match it bit for bit.
double FloatFormula(const prim::shift::FloatMix &m, double a, double b, double c, double d) {
  return ((float(a) * m.w00 + float(b) * m.w01) + float(c) * m.w10) + float(d) * m.w11;
}

double RoundedFormula(const prim::shift::FloatMix &m, double a, double b, double c, double d) {
  const float v = float(FloatFormula(m, a, b, c, d));
  // nearbyint in the default rounding mode sends half-way values to even; the clamp bounds the
  // result to the 16-bit range.
  return std::clamp(std::nearbyint(double(v)), 0.0, 65535.0);
}

double IntFormula(const prim::shift::IntMix &m, double a, double b, double c, double d) {
  // Integer weights scaled by 2^shift: add the rounding term, then shift right.
  const int32_t v = (int32_t(a) * m.w00 + int32_t(b) * m.w01 + int32_t(c) * m.w10 +
                     int32_t(d) * m.w11 + m.rounding) >>
                    m.shift;
  return v;
}

double SaturatedFormula(const prim::shift::IntMix &m, double a, double b, double c, double d) {
  return std::clamp(IntFormula(m, a, b, c, d), 0.0, 255.0);
}

TEST(ShiftMixKernels, EveryElementTypeAndShape) {
  const prim::shift::FloatMix fw{0.1f, 0.2f, 0.3f, 0.4f};
  CheckMixFamily<float, float>(fw, FloatFormula);
  CheckMixFamily<uint8_t, float>(fw, FloatFormula);
  CheckMixFamily<uint16_t, float>(fw, FloatFormula);
  // Half-way sums round to even; a negative weight shows the clamp at 0.
  CheckMixFamily<uint16_t, uint16_t>(prim::shift::FloatMix{0.5f, 0.5f, -1.5f, 0.25f},
                                     RoundedFormula);
  // The first four numbers sum to 1024 = 2^10, with 512 as the rounding term and 10 as the shift.
  CheckMixFamily<uint8_t, uint16_t>(prim::shift::IntMix{100, 200, 300, 424, 512, 10}, IntFormula);
  // The weights sum to 22584, above 16384, and one is negative, so sums leave the byte range at
  // both ends and SaturatedFormula clamps them.
  CheckMixFamily<uint8_t, uint8_t>(prim::shift::IntMix{16384, 9000, -3000, 200, 8192, 14},
                                   SaturatedFormula);
}

// Every vector form the processor offers against the plain mix, bit for bit:
// planes and interleaved pixels, row lengths around the vector blocks (so
// every tail length runs), weights of real shifts and weights that push the
// sums past both ends of a byte.
template <int Channels>
void CheckMixForms(const prim::shift::IntMix &w) {
  using namespace prim::shift;
  std::mt19937 rng(5 + Channels);
  for (int width : {1, 7, 8, 15, 16, 17, 31, 33, 63, 64, 65, 130}) {
    const int H = 3;
    // Three bytes of source padding and five of destination padding. Whole buffers are compared,
    // so each form must leave the padding exactly as the plain kernel does.
    const int32_t srcStep = (width + 1) * Channels + 3, dstStep = width * Channels + 5;
    Bytes src(size_t(srcStep) * (H + 1));
    for (auto &v : src) v = uint8_t(rng());
    Bytes want(size_t(dstStep) * H, 0);
    MixPlain<1, Channels>(src.data(), srcStep, want.data(), dstStep, {width, H}, w);
    // Forms the processor lacks are skipped.
    for (MixForm form : {MixForm::kPlain, MixForm::kAvx2, MixForm::kAvx512}) {
      if (!MixFormAvailable(form)) continue;
      Bytes got(want.size(), 0);
      MixPlain8u<Channels>(form, src.data(), srcStep, got.data(), dstStep, {width, H}, w);
      ASSERT_EQ(got, want) << "form " << int(form) << " width " << width << " channels "
                           << Channels;
    }
    // Written over its own source, row by row (no output is made twice).
    Bytes inPlace = src;
    // The plain kernel run in place gives the reference for the in-place vector runs.
    MixPlain<1, Channels>(inPlace.data(), srcStep, inPlace.data(), srcStep, {width, H}, w);
    for (MixForm form : {MixForm::kAvx2, MixForm::kAvx512}) {
      if (!MixFormAvailable(form)) continue;
      Bytes got = src;
      MixPlain8u<Channels>(form, got.data(), srcStep, got.data(), srcStep, {width, H}, w);
      ASSERT_EQ(got, inPlace) << "in place, form " << int(form) << " width " << width
                              << " channels " << Channels;
    }
  }
}

TEST(ShiftMixKernels, EveryVectorFormGivesThePlainBytes) {
  // In the third set, 6451 + 3785 + 3813 + 2335 = 16384, the weights of a real fractional shift.
  const prim::shift::IntMix weights[] = {
      {16381, 1, 1, 1, 8192, 14},           // no shift
      {4093, 4097, 4097, 4097, 8192, 14},   // half a pixel each way
      {6451, 3785, 3813, 2335, 8192, 14},   // 0.37, 0.61
      {100, 200, 300, 424, 512, 10},        // above a byte: saturates at 255
      {16384, 9000, -3000, 200, 8192, 14},  // negative sums: saturate at 0
  };
  for (const auto &w : weights) {
    CheckMixForms<1>(w);
    CheckMixForms<4>(w);
  }
  // The reported best form must be one the processor offers.
  EXPECT_TRUE(prim::shift::MixFormAvailable(prim::shift::BestMixForm()));
}

TEST(ShiftSubpixel, InterleavedPixelsShiftAsTheirPlanes) {
  const int W = 37, H = 9;
  // Pixels of four interleaved bytes, 37 wide; the ROI is 36 x 8 to leave room for the neighbour
  // column and row.
  const Bytes rgba = RandomPlane(4 * W, H);
  // A negative fraction, a whole-plus-half shift and no shift.
  for (auto [dx, dy] : {std::pair{0.37f, 0.61f}, {-0.3f, 2.5f}, {0.0f, 0.0f}}) {
    Bytes got(size_t(4) * (W - 1) * (H - 1), 0);
    ASSERT_EQ(
        ShiftSubpixel_8u_C4(rgba.data(), 4 * W, got.data(), 4 * (W - 1), {W - 1, H - 1}, dx, dy),
        PRIM_OK);
    for (int c = 0; c < 4; ++c) {
      Bytes plane(size_t(W) * H);
      // Pull out channel c and shift it as a one-channel plane, with the same steps counted in
      // pixels.
      for (size_t i = 0; i < plane.size(); ++i) plane[i] = rgba[4 * i + c];
      const Bytes shifted = Shift(plane, W, {W - 1, H - 1}, dx, dy);
      for (size_t i = 0; i < shifted.size(); ++i)
        ASSERT_EQ(got[4 * i + c], shifted[i]) << "channel " << c << " at " << i;
    }
  }
  Bytes dst(64, 0);
  // 15 bytes is below the 16 that a 4-pixel C4 row needs, for either step. NaN is rejected as in
  // the one-channel entry, and none of these calls writes anything.
  EXPECT_EQ(ShiftSubpixel_8u_C4(rgba.data(), 4 * W, dst.data(), 15, {4, 2}, 0.5f, 0.5f),
            PRIM_BAD_STEP);
  EXPECT_EQ(ShiftSubpixel_8u_C4(rgba.data(), 15, dst.data(), 16, {4, 2}, 0.5f, 0.5f),
            PRIM_BAD_STEP);
  EXPECT_EQ(ShiftSubpixel_8u_C4(rgba.data(), 4 * W, dst.data(), 16, {4, 2}, NAN, 0.5f),
            PRIM_BAD_ARGUMENT);
  EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), 64);
}

}  // namespace
