// The weighted-tap resize drivers, reached through the kernel table with
// weights the caller supplies, and the signed 16-bit column sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "resize/kernels.h"
#include "resize/resize_plan.h"
#include "resize/sum_columns.h"

namespace {

using prim::resize::Form;
using prim::resize::KernelCall;
using prim::resize::ResizeKernelAt;
using prim::resize::ResizePlan;
using prim::resize::ResizeRequest;

// First slot of each group; the element type (8u, 16u, 32f, 16s) is added.
constexpr int32_t kTaps4Cn = 20, kTaps4C1 = 24, kTaps6Cn = 28, kTaps6C1 = 32;
constexpr int32_t kCubicCn = 36, kCubicC1 = 39;
constexpr int32_t kLanczosCn = 42, kLanczosC1 = 45;

struct Layout {
  Form form;
  int32_t channels, channelForm;
};
constexpr Layout kLayouts[] = {
    {Form::kC1, 1, 1}, {Form::kC3, 3, 3}, {Form::kAC4, 4, 3}, {Form::kC4, 4, 4}};

template <class T>
constexpr int32_t kType = std::is_same_v<T, uint8_t>    ? 0
                          : std::is_same_v<T, uint16_t> ? 1
                          : std::is_same_v<T, float>    ? 2
                                                        : 3;

// Samples spread over [lo, hi] (whole numbers for float too).
template <class T>
std::vector<T> Noise(size_t n, int32_t lo, int32_t hi, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> d(lo, hi);
  std::vector<T> v(n);
  for (T &x : v) x = static_cast<T>(d(rng));
  return v;
}
template <class T>
std::vector<T> FullRangeNoise(size_t n, uint32_t seed) {
  if constexpr (std::is_floating_point_v<T>) {
    return Noise<T>(n, -1000, 1000, seed);
  } else {
    return Noise<T>(n, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), seed);
  }
}

// Runs the kernel of a slot on the plan over an image of `width` pixels a
// row, the source region starting at (roiX, roiY).
template <class T>
void RunSlot(int32_t slot, const ResizePlan &plan, const std::vector<T> &src, int32_t width,
             int32_t channels, std::vector<T> &dst) {
  const std::ptrdiff_t srcStep = static_cast<std::ptrdiff_t>(width) * channels;
  const KernelCall call{src.data() + plan.roiY * srcStep + plan.roiX * channels, dst.data(),
                        srcStep, static_cast<std::ptrdiff_t>(plan.dstW) * channels, &plan};
  ResizeKernelAt(slot)(call);
}

// Runs two slots on one plan and source and expects identical results.
template <class T>
void ExpectSameResult(int32_t slotA, int32_t slotB, const ResizePlan &plan,
                      const std::vector<T> &src, int32_t width, int32_t channels) {
  std::vector<T> a(static_cast<size_t>(plan.dstW) * plan.dstH * channels, 9);
  std::vector<T> b = a;
  RunSlot(slotA, plan, src, width, channels, a);
  RunSlot(slotB, plan, src, width, channels, b);
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(T)), 0);
}

// A plan made by hand: result pixel (j, i) has source index (j, i), and
// the weights of every column and row pick the single tap xTap or yTap.
struct OneTapPlan {
  ResizePlan plan;
  std::vector<int32_t> xIndex, yIndex;
  std::vector<float> xWeights, yWeights, buffers[6];

  OneTapPlan(int taps, Form form, TRecti roi, int32_t width, int32_t height, int xTap, int yTap) {
    plan.form = form;
    plan.roiX = roi.x;
    plan.roiY = roi.y;
    plan.colsToEdge = width - roi.x;
    plan.rowsToEdge = height - roi.y;
    plan.dstW = roi.width;
    plan.dstH = roi.height;
    for (int32_t j = 0; j < roi.width; ++j) xIndex.push_back(j);
    for (int32_t i = 0; i < roi.height; ++i) yIndex.push_back(i);
    xWeights.assign(taps * roi.width, 0.0f);
    yWeights.assign(taps * roi.height, 0.0f);
    for (int32_t j = 0; j < roi.width; ++j) xWeights[taps * j + xTap] = 1.0f;
    for (int32_t i = 0; i < roi.height; ++i) yWeights[taps * i + yTap] = 1.0f;
    plan.x.index = xIndex.data();
    plan.y.index = yIndex.data();
    if (taps == 4) {
      plan.x.weights4 = xWeights.data();
      plan.y.weights4 = yWeights.data();
    } else {
      plan.x.weights6 = xWeights.data();
      plan.y.weights6 = yWeights.data();
    }
    for (int b = 0; b < taps; ++b) {
      buffers[b].assign(4 * (roi.width + 4), 0.0f);
      plan.rowBuffers[b] = buffers[b].data();
    }
  }
};

// Weights that pick one tap copy the source shifted by whole pixels; taps
// beyond the image read its edge pixel; AC4 keeps the fourth element.
template <class T>
void CheckOneTapShifts() {
  constexpr int32_t kW = 9, kH = 8;
  const TRecti roi{1, 2, 7, 6};
  const T kUntouched = static_cast<T>(77);
  for (int taps : {4, 6}) {
    const int first = -(taps / 2 - 1);
    for (const Layout &l : kLayouts) {
      for (int xTap : {0, taps - 1}) {
        const int yTap = taps - 1 - xTap;
        SCOPED_TRACE(testing::Message() << "taps " << taps << " form " << static_cast<int>(l.form)
                                        << " xTap " << xTap);
        const std::vector<T> src = FullRangeNoise<T>(kW * kH * l.channels, 11 + xTap);
        std::vector<T> dst(roi.width * roi.height * l.channels, kUntouched);
        OneTapPlan hand(taps, l.form, roi, kW, kH, xTap, yTap);
        const int32_t base = taps == 4 ? (l.channelForm == 1 ? kTaps4C1 : kTaps4Cn)
                                       : (l.channelForm == 1 ? kTaps6C1 : kTaps6Cn);
        RunSlot(base + kType<T>, hand.plan, src, kW, l.channels, dst);
        for (int32_t i = 0; i < roi.height; ++i) {
          const int32_t r = std::clamp(roi.y + i + first + yTap, 0, kH - 1);
          for (int32_t j = 0; j < roi.width; ++j) {
            const int32_t c = std::clamp(roi.x + j + first + xTap, 0, kW - 1);
            for (int32_t n = 0; n < l.channels; ++n) {
              const T want = n < l.channelForm ? src[(r * kW + c) * l.channels + n] : kUntouched;
              ASSERT_EQ(dst[(i * roi.width + j) * l.channels + n], want)
                  << "pixel " << j << "," << i << " channel " << n;
            }
          }
        }
      }
    }
  }
}

TEST(WeightedTaps, OneTapWeightsShiftByWholePixels) {
  CheckOneTapShifts<uint8_t>();
  CheckOneTapShifts<uint16_t>();
  CheckOneTapShifts<float>();
  CheckOneTapShifts<int16_t>();
}

// A plan of the general driver for an image of the layout.
ResizeRequest Request(const void *src, int32_t w, int32_t h, const TRecti *roi, double fx,
                      double fy, int32_t interpolation, int32_t factorSense, const Layout &l,
                      int32_t type) {
  ResizeRequest r{};
  r.src = r.dst = src;  // only checked for null: the kernels get their own
  r.srcWidth = w;
  r.srcHeight = h;
  r.srcRoi = roi;
  r.dstRoiSize = {64, 64};
  r.xFactor = fx;
  r.yFactor = fy;
  r.channels = l.channels;
  r.channelForm = l.channelForm;
  r.elementType = type;
  r.interpolation = interpolation;
  r.factorSense = factorSense;
  return r;
}

// The four weights of the interpolating cubic through -1, 0, 1, 2 at t.
void CubicWeights(const float *fractions, int32_t count, std::vector<float> &weights) {
  weights.resize(4 * count);
  for (int32_t j = 0; j < count; ++j) {
    const double t = fractions[j];
    weights[4 * j + 0] = static_cast<float>(-t * (t - 1) * (t - 2) / 6);
    weights[4 * j + 1] = static_cast<float>((t + 1) * (t - 1) * (t - 2) / 2);
    weights[4 * j + 2] = static_cast<float>(-(t + 1) * t * (t - 2) / 2);
    weights[4 * j + 3] = static_cast<float>((t + 1) * t * (t - 1) / 6);
  }
}

// With the cubic weights of its fractions, the four-tap driver gives the
// cubic driver's result bit for bit. Positions on half pixels keep every
// weight and product exact in both forms of the cubic, so any difference
// is a fault, edge rule and overshoot clamping included.
template <class T>
void CheckCubicWeights() {
  constexpr int32_t kW = 11, kH = 9;
  const TRecti rois[] = {{0, 0, kW, kH}, {2, 1, 6, 5}};
  for (const Layout &l : kLayouts) {
    for (const TRecti &roi : rois) {
      SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(l.form) << " roi.x " << roi.x);
      const std::vector<T> src = Noise<T>(kW * kH * l.channels, 0, 255, 5);
      ResizePlan plan;
      ASSERT_EQ(plan.Build(
                    Request(src.data(), kW, kH, &roi, 0.5, 0.5, PRIM_INTERP_CUBIC, 0, l, kType<T>)),
                PRIM_OK);
      std::vector<float> xw, yw;
      CubicWeights(plan.x.fractions, plan.dstW, xw);
      CubicWeights(plan.y.fractions, plan.dstH, yw);
      plan.x.weights4 = xw.data();
      plan.y.weights4 = yw.data();
      const bool c1 = l.channelForm == 1;
      ExpectSameResult<T>((c1 ? kCubicC1 : kCubicCn) + kType<T>,
                          (c1 ? kTaps4C1 : kTaps4Cn) + kType<T>, plan, src, kW, l.channels);
    }
  }
}

TEST(WeightedTaps, CubicWeightsGiveTheCubicResult) {
  CheckCubicWeights<uint8_t>();
  CheckCubicWeights<uint16_t>();
  CheckCubicWeights<float>();
}

// On the Lanczos weights of any factor, the six-tap driver gives the
// Lanczos driver's result bit for bit where no column tap leaves the image
// (two columns left of the region and three right of it).
template <class T>
void CheckLanczosWeights() {
  constexpr int32_t kW = 20, kH = 18;
  const TRecti roi{2, 2, 15, 13};
  const double factors[][2] = {{1.7, 0.6}, {0.45, 2.3}};
  for (const Layout &l : kLayouts) {
    for (const auto &f : factors) {
      SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(l.form) << " fx " << f[0]);
      const std::vector<T> src = FullRangeNoise<T>(kW * kH * l.channels, 3);
      ResizePlan plan;
      ASSERT_EQ(plan.Build(Request(src.data(), kW, kH, &roi, f[0], f[1], PRIM_INTERP_LANCZOS, 1, l,
                                   kType<T>)),
                PRIM_OK);
      const bool c1 = l.channelForm == 1;
      ExpectSameResult<T>((c1 ? kLanczosC1 : kLanczosCn) + kType<T>,
                          (c1 ? kTaps6C1 : kTaps6Cn) + kType<T>, plan, src, kW, l.channels);
    }
  }
}

TEST(WeightedTaps, LanczosWeightsGiveTheLanczosResult) {
  CheckLanczosWeights<uint8_t>();
  CheckLanczosWeights<uint16_t>();
  CheckLanczosWeights<float>();
}

// One sample scaled by one row weight, stored through the four-tap C1
// driver of the type.
template <class T>
T Store(T sample, float weight) {
  const TRecti roi{0, 0, 1, 1};
  OneTapPlan hand(4, Form::kC1, roi, 1, 1, 1, 1);
  hand.yWeights[1] = weight;
  const std::vector<T> src{sample};
  std::vector<T> dst(1);
  RunSlot(kTaps4C1 + kType<T>, hand.plan, src, 1, 1, dst);
  return dst[0];
}

TEST(WeightedTaps, IntegerStoresRoundHalfUpAndLimitToTheType) {
  // 0.5000001 is added in double: the float just below one half rounds up.
  EXPECT_EQ(Store<uint8_t>(1, 0.49999997f), 1);
  EXPECT_EQ(Store<uint8_t>(5, 0.5f), 3);  // 2.5
  EXPECT_EQ(Store<uint8_t>(9, 0.25f), 2);
  EXPECT_EQ(Store<uint8_t>(200, 1.3f), 255);
  EXPECT_EQ(Store<uint8_t>(10, -0.5f), 0);
  EXPECT_EQ(Store<uint16_t>(3, 0.5f), 2);
  EXPECT_EQ(Store<uint16_t>(65535, 1.0f), 65535);
  EXPECT_EQ(Store<uint16_t>(60000, 1.25f), 65535);
  EXPECT_EQ(Store<uint16_t>(100, -1.0f), 0);
  // Negative values round as positive ones do: halves up, whole values
  // unchanged.
  EXPECT_EQ(Store<int16_t>(5, 0.5f), 3);
  EXPECT_EQ(Store<int16_t>(-5, 1.0f), -5);
  EXPECT_EQ(Store<int16_t>(-5, 0.5f), -2);
  EXPECT_EQ(Store<int16_t>(-7, 0.5f), -3);
  EXPECT_EQ(Store<int16_t>(-9, 0.25f), -2);
  EXPECT_EQ(Store<int16_t>(-32768, 1.0f), -32768);
  EXPECT_EQ(Store<int16_t>(30000, 1.5f), 32767);
  EXPECT_EQ(Store<int16_t>(-30000, 1.5f), -32768);
  // Float keeps the value, overshoot included.
  EXPECT_EQ(Store<float>(-20.0f, 1.5f), -30.0f);
  EXPECT_EQ(Store<float>(0.3f, 0.7f), 0.3f * 0.7f);
}

// Plain sums of `computed` channels of pixels `stride` elements apart.
std::vector<int32_t> PlainSums(const std::vector<int16_t> &src, int32_t row, int32_t count,
                               int32_t rows, int32_t computed, int32_t stride) {
  std::vector<int32_t> sums(count * computed, 0);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t p = 0; p < count; ++p) {
      for (int32_t ch = 0; ch < computed; ++ch) {
        sums[p * computed + ch] += src[r * row + p * stride + ch];
      }
    }
  }
  return sums;
}

TEST(SumColumns16s, PixelFormsMatchPlainSumsTopDownAndBottomUp) {
  using prim::resize::SumColumns_16s_C1;
  using prim::resize::SumColumns_16s_C3;
  using prim::resize::SumColumns_16s_C4;
  constexpr int32_t kCount = 300, kRows = 5;  // more pixels than one tile
  struct Case {
    int32_t computed, stride;
  };
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{3, 4}, Case{4, 4}}) {
    SCOPED_TRACE(testing::Message() << c.computed << " of " << c.stride);
    const int32_t row = kCount * c.stride + 2;  // rows padded
    const std::vector<int16_t> src = FullRangeNoise<int16_t>(static_cast<size_t>(row) * kRows, 17);
    const std::vector<int32_t> want = PlainSums(src, row, kCount, kRows, c.computed, c.stride);
    for (bool bottomUp : {false, true}) {
      const int16_t *first = bottomUp ? src.data() + (kRows - 1) * row : src.data();
      const int32_t step = (bottomUp ? -row : row) * 2;
      std::vector<int32_t> sums(want.size(), 12345);
      if (c.computed == 1) {
        SumColumns_16s_C1(first, step, kCount, kRows, sums.data());
      } else if (c.computed == 4) {
        SumColumns_16s_C4(first, step, kCount, kRows, sums.data());
      } else {
        SumColumns_16s_C3(first, step, kCount, kRows, sums.data(), c.stride);
      }
      EXPECT_EQ(sums, want) << "bottom-up " << bottomUp;
    }
  }
}

TEST(SumColumns16s, SumsBeyondInt32AreLimitedAndNoRowsSumToZero) {
  const int16_t px[2] = {32767, -32768};
  int32_t sums[2] = {1, 1};
  // A zero step adds the same row 70000 times.
  prim::resize::SumColumns_16s_C1(px, 0, 2, 70000, sums);
  EXPECT_EQ(sums[0], std::numeric_limits<int32_t>::max());
  EXPECT_EQ(sums[1], std::numeric_limits<int32_t>::min());
  prim::resize::SumColumns_16s_C1(px, 0, 2, 0, sums);
  EXPECT_EQ(sums[0], 0);
  EXPECT_EQ(sums[1], 0);
}

}  // namespace
