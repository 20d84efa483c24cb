// The radial-basis image warp: registration of moved dots, the border
// clamp, the size guard, modes and thread-count independence.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>

#include "kernel_table.h"
#include "state.h"
#include "test_support.h"
#include "warp/rbf_field.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

// Each test gets the shared kernel table built before any warp, and an empty dst_ that it writes
// into and that is freed afterwards.
class Warp : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureKernelTable();
    VSK_CreateEmptyImage(&dst_);
  }
  void TearDown() override { VSK_FreeImage(dst_); }
  VSK_IMAGEHANDLE dst_ = VSK_NO_IMAGE;
};

// A grey image with a 3 x 3 white dot centred on each point.
VSK_IMAGEHANDLE Dots(int32_t w, int32_t h, const std::vector<TPointi> &points) {
  // Every point must lie at least one pixel inside the image, otherwise the 3 x 3 dot indexes
  // outside px.
  std::vector<uint8_t> px(size_t(w) * h, 0);
  for (TPointi p : points) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) px[size_t(p.y + dy) * w + p.x + dx] = 255;
  }
  return MakeImage(w, h, px, VSK_MODE_GREY8);
}

// Deterministic noise.
std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> px(n);
  // Takes the top byte of each step of the linear congruential generator, because its low bits
  // repeat with short periods.
  for (uint8_t &b : px) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  return px;
}

TEST_F(Warp, DotsLandOnTheirDestinations) {
  const std::vector<TPointi> from = {{30, 30}, {90, 35}, {60, 64}, {35, 95}, {95, 90}};
  const std::vector<TPointi> to = {{36, 27}, {84, 40}, {60, 70}, {41, 90}, {90, 96}};
  const VSK_IMAGEHANDLE src = Dots(128, 128, from);
  ASSERT_EQ(VSK_WarpImageRBF(src, dst_, from.data(), to.data(), 5, VSK_MODE_GREY8), SCULPT_OK);
  const std::vector<uint8_t> out = Pixels(dst_, VSK_MODE_GREY8);
  ASSERT_EQ(out.size(), 128u * 128u);
  for (TPointi t : to) {
    double sum = 0, sx = 0, sy = 0;
    for (int y = t.y - 6; y <= t.y + 6; ++y) {
      for (int x = t.x - 6; x <= t.x + 6; ++x) {
        const double v = out[size_t(y) * 128 + x];
        sum += v, sx += v * x, sy += v * y;
      }
    }
    // More than four full-white pixels inside the 13 x 13 window shows that a dot arrived there,
    // and the weighted centroid must then lie within one pixel of the destination.
    ASSERT_GT(sum, 255 * 4) << t.x << "," << t.y;
    EXPECT_NEAR(sx / sum, t.x, 1.0) << t.x << "," << t.y;
    EXPECT_NEAR(sy / sum, t.y, 1.0) << t.x << "," << t.y;
  }
  VSK_FreeImage(src);
}

TEST_F(Warp, WithoutPointsOnlyTheBorderClampMovesPixels) {
  const int32_t w = 40, h = 30;
  const std::vector<uint8_t> px = Noise(size_t(w) * h, 7);
  const VSK_IMAGEHANDLE src = MakeImage(w, h, px, VSK_MODE_GREY8);
  ASSERT_EQ(VSK_WarpImageRBF(src, dst_, nullptr, nullptr, 0, VSK_MODE_GREY8), SCULPT_OK);
  const std::vector<uint8_t> out = Pixels(dst_, VSK_MODE_GREY8);
  for (int y = 3; y < h - 3; ++y) {
    // With no points the interior is copied unchanged, but column 0 takes the values of column 1,
    // which is the border clamp.
    EXPECT_EQ(out[size_t(y) * w], px[size_t(y) * w + 1]) << y;  // first column: the second
    for (int x = 3; x < w - 3; ++x) ASSERT_EQ(out[size_t(y) * w + x], px[size_t(y) * w + x]);
  }
  VSK_FreeImage(src);
}

TEST_F(Warp, SizeGuardAcceptsTheTableBoundAndRefusesOneMore) {
  // A 1024 x 1024 image reaches exactly the table bound of 2 * 1024^2 = 2^21, and one extra row
  // exceeds it.
  const VSK_IMAGEHANDLE fits = MakeImage(1024, 1024, {9, 9, 9, 255});  // 2 * 1024^2 = 2^21
  EXPECT_EQ(VSK_WarpImageRBF(fits, dst_, nullptr, nullptr, 0, VSK_MODE_GREY8), SCULPT_OK);
  EXPECT_EQ(Width(dst_), 1024);
  const VSK_IMAGEHANDLE big = MakeImage(1024, 1025, {9, 9, 9, 255});
  VSK_IMAGEHANDLE untouched = MakeImage(3, 2, {1, 2, 3, 4});
  EXPECT_EQ(VSK_WarpImageRBF(big, untouched, nullptr, nullptr, 0, VSK_MODE_GREY8),
            SCULPT_ERR_ARGUMENT);
  // A refused warp leaves the destination image untouched, so it keeps its width of 3.
  EXPECT_EQ(Width(untouched), 3);
  for (VSK_IMAGEHANDLE i : {fits, big, untouched}) VSK_FreeImage(i);
}

TEST_F(Warp, ModesConvertTheSourceAndAnUnknownModeLeavesDst) {
  const VSK_IMAGEHANDLE src = MakeImage(16, 12, {200, 100, 50, 77});
  ASSERT_EQ(VSK_WarpImageRBF(src, dst_, nullptr, nullptr, 0, VSK_MODE_RGB24), SCULPT_OK);
  VSK_IMAGEMODE mode = VSK_MODE_GREY8;
  VSK_GetImageMode(dst_, &mode);
  EXPECT_EQ(mode, VSK_MODE_RGB24);
  // Pixel 40, channel 1, is the green value 100 of the solid source. Below, RGBA keeps alpha 77.
  EXPECT_EQ(Pixels(dst_, VSK_MODE_RGB24)[3 * 40 + 1], 100);
  ASSERT_EQ(VSK_WarpImageRBF(src, dst_, nullptr, nullptr, 0, VSK_MODE_RGBA32), SCULPT_OK);
  EXPECT_EQ(Pixels(dst_, VSK_MODE_RGBA32)[4 * 40 + 3], 77);
  // An unknown mode still reports SCULPT_OK, but dst keeps the mode and pixels of the previous
  // call.
  EXPECT_EQ(VSK_WarpImageRBF(src, dst_, nullptr, nullptr, 0, static_cast<VSK_IMAGEMODE>(7)),
            SCULPT_OK);
  VSK_GetImageMode(dst_, &mode);
  EXPECT_EQ(mode, VSK_MODE_RGBA32);
  VSK_FreeImage(src);
}

TEST_F(Warp, MisuseIsRefusedOrHarmless) {
  const VSK_IMAGEHANDLE src = MakeImage(64, 48, {10, 20, 30, 255});
  // Null point arrays with a count of 3 are refused before anything is read.
  EXPECT_EQ(VSK_WarpImageRBF(src, dst_, nullptr, nullptr, 3, VSK_MODE_GREY8), SCULPT_ERR_ARGUMENT);
  // Centres far outside the image reach past the kernel table.
  const TPointi far[] = {{100000, -70000}, {-2000000000, 5}, {30, 2000000000}};
  const TPointi near[] = {{10, 10}, {50, 20}, {30, 40}};
  const int32_t status = VSK_WarpImageRBF(src, dst_, far, near, 3, VSK_MODE_GREY8);
  // Centres far outside the image either solve or report SCULPT_ERR_SOLVER. Either way dst has the
  // source size.
  EXPECT_TRUE(status == SCULPT_OK || status == SCULPT_ERR_SOLVER) << status;
  EXPECT_EQ(Width(dst_), 64);
  // Two points on one destination: the second is moved off by (1, 1).
  const TPointi same[] = {{5, 5}, {5, 5}};
  const TPointi moved[] = {{9, 9}, {1, 1}};
  // Two identical destinations do not make the solve fail, because the second is nudged off.
  EXPECT_EQ(VSK_WarpImageRBF(src, dst_, moved, same, 2, VSK_MODE_GREY8), SCULPT_OK);
  // Two destinations too far out for the nudge to part: the system is
  // singular, reported, and the image comes back unmoved.
  const TPointi lost[] = {{1 << 26, 1 << 26}, {1 << 26, 1 << 26}};
  const TPointi near_lost[] = {{(1 << 26) + 3, 1 << 26}, {(1 << 26) - 5, (1 << 26) + 2}};
  EXPECT_EQ(VSK_WarpImageRBF(src, dst_, near_lost, lost, 2, VSK_MODE_GREY8), SCULPT_ERR_SOLVER);
  // On a solver failure dst holds the unwarped source, checked here at pixel (20, 20).
  EXPECT_EQ(Pixels(dst_, VSK_MODE_GREY8)[64 * 20 + 20], Pixels(src, VSK_MODE_GREY8)[64 * 20 + 20]);
  // 1-pixel images have no half-resolution grid: the image comes back as is.
  const VSK_IMAGEHANDLE line = MakeImage(5, 1, {40, 40, 40, 255});
  EXPECT_EQ(VSK_WarpImageRBF(line, dst_, nullptr, nullptr, 0, VSK_MODE_GREY8), SCULPT_OK);
  EXPECT_EQ(Pixels(dst_, VSK_MODE_GREY8), std::vector<uint8_t>(5, 40));
  VSK_FreeImage(src);
  VSK_FreeImage(line);
}

TEST_F(Warp, FastFieldMatchesTheReferenceBitForBit) {
  struct Case {
    int32_t w, h;
    std::vector<TPointf> centres;
    bool fast;
  };
  const Case cases[] = {
      {256, 256, {{0, 0}, {255, 0}, {0, 255}, {255, 255}, {100.7f, 30.2f}, {-3.5f, 90}}, true},
      {37, 20, {{5, 5}, {30, 12}, {36, 19}}, true},
      {64, 64, {{10, 10}, {3000, -2000}}, false},  // reaches past the table
  };
  for (const Case &c : cases) {
    std::vector<TPointf> weights;
    for (size_t k = 0; k < c.centres.size(); ++k)
      weights.push_back(TPointf{0.37f * (k + 1) - 1.1f, 0.61f - 0.29f * k});
    const FieldPlan plan = PlanField(c.centres, weights, c.w, c.h);
    // rootsComputable is false only in the third case, whose centre lies beyond the kernel table.
    // Both branches must still give identical bytes.
    EXPECT_EQ(plan.rootsComputable, c.fast) << c.w;
    // The field is evaluated on a grid of hw x hh, with half-resolution dimensions per the misuse
    // test.
    const size_t n = size_t(plan.hw) * plan.hh;
    std::vector<float> fx(n), fy(n), rx(n), ry(n);
    EvaluateField(plan, fx.data(), fy.data());
    EvaluateFieldReference(plan, rx.data(), ry.data());
    // n * 4 compares every float byte by byte, so any change in rounding or operation order
    // between the two evaluators fails the test.
    EXPECT_EQ(0, std::memcmp(fx.data(), rx.data(), n * 4)) << c.w;
    EXPECT_EQ(0, std::memcmp(fy.data(), ry.data(), n * 4)) << c.w;
  }
}

TEST_F(Warp, OneAndEightThreadsGiveTheSameBytes) {
  const int32_t w = 256, h = 256;
  const VSK_IMAGEHANDLE src = MakeImage(w, h, Noise(size_t(w) * h * 4, 3), VSK_MODE_RGBA32);
  std::vector<TPointi> from(70), to(70);
  uint32_t seed = 11;
  const auto next = [&seed](int range) {
    // seed >> 8 is below 2^24, so the cast is non-negative and the result lies in [0, range).
    return static_cast<int32_t>((seed = seed * 1664525u + 1013904223u) >> 8) % range;
  };
  for (int k = 0; k < 70; ++k) {
    from[k] = TPointi{8 + next(240), 8 + next(240)};
    // From points lie in [8, 247] and each moves by at most 4, so every destination stays inside
    // the 256 x 256 image.
    to[k] = TPointi{from[k].x + next(9) - 4, from[k].y + next(9) - 4};
  }
  std::vector<uint8_t> results[2];
  const int threads[2] = {1, 8};
  // The thread count is saved and restored so that later tests in the process are not forced to 1
  // or 8 threads.
  const int saved = omp_get_max_threads();
  for (int t = 0; t < 2; ++t) {
    omp_set_num_threads(threads[t]);
    VSK_WarpImageRBF(src, dst_, from.data(), to.data(), 70, VSK_MODE_RGBA32);
    results[t] = Pixels(dst_, VSK_MODE_RGBA32);
  }
  omp_set_num_threads(saved);
  ASSERT_EQ(results[0].size(), size_t(w) * h * 4);
  EXPECT_EQ(results[0], results[1]);
  VSK_FreeImage(src);
}

}  // namespace
