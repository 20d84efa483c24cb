// The resize plan: argument checks and their order, lowering, extents,
// positions, index and weight tables.
#include "resize/resize_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "primitives/resize.h"
#include "resize/kernels.h"
#include "resize/lanczos_weights.h"
#include "resize/supersample.h"

namespace {

using prim::resize::KernelSlot;
using prim::resize::ResizePlan;
using prim::resize::ResizeRequest;

// Builds a one-channel 8u request with both shifts at zero and factor sense 1. The tests that need
// another layout, element type, planar source or factor sense overwrite the matching field
// afterwards.
ResizeRequest Request(int32_t w, int32_t h, const TRecti *roi, TSizei dst, double fx, double fy,
                      int32_t interp) {
  // Static, so the source and destination pointers in the returned request outlive this call.
  static const uint8_t kAny = 0;
  return {&kAny, w, h, roi, &kAny, dst, fx, fy, 0.0, 0.0, 1, 1, 0, 0, interp, 1};
}

// Each case has one argument wrong, sometimes several, and expects the status of the check the
// driver makes first. For example, the first case has a null source, a negative region, zero
// sizes, zero factors and code 3, yet only PRIM_NULL_POINTER may come back. A failing call must
// also leave the destination untouched.
TEST(ResizeChecks, GeneralDriverReportsTheFirstFailureInOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  uint8_t src[64] = {}, dst[64] = {};
  // The 0x5A pattern makes any write by a failing call differ from the snapshot taken before it.
  std::fill(std::begin(dst), std::end(dst), 0x5A);
  struct Case {
    const char *what;
    const void *s;
    TRecti roi;
    bool nullRoi;
    int32_t w, h;
    TSizei d;
    double fx, fy, shift;
    int32_t channels, form, type, interp, want;
  };
  // The mixes pin the order. The right-edge region has a zero destination and zero factors but
  // reports PRIM_NO_INTERSECTION. The destination-size case also has fx 0 but reports
  // PRIM_BAD_SIZE. The "unknown code" case pairs code 3 with element type 9 and gets
  // PRIM_BAD_INTERPOLATION, so the code is checked before the type. The last failing case has
  // width 4 at 0.1, an extent of 0.4, which is below half a pixel.
  const Case cases[] = {
      {"null src beats every size",
       nullptr,
       {-1, 0, 0, 0},
       false,
       0,
       0,
       {0, 0},
       0,
       0,
       0,
       1,
       1,
       0,
       3,
       PRIM_NULL_POINTER},
      {"null roi", src, {}, true, 8, 8, {4, 4}, 1, 1, 0, 1, 1, 0, 2, PRIM_NULL_POINTER},
      {"source width", src, {0, 0, 4, 4}, false, 0, 8, {4, 4}, 1, 1, 0, 1, 1, 0, 2, PRIM_BAD_SIZE},
      {"negative roi x",
       src,
       {-1, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       1,
       0,
       1,
       1,
       0,
       2,
       PRIM_BAD_SIZE},
      {"roi height", src, {0, 0, 4, 0}, false, 8, 8, {4, 4}, 1, 1, 0, 1, 1, 0, 2, PRIM_BAD_SIZE},
      {"roi starts at the right edge",
       src,
       {8, 0, 4, 4},
       false,
       8,
       8,
       {0, 0},
       0,
       0,
       0,
       1,
       1,
       0,
       3,
       PRIM_NO_INTERSECTION},
      {"roi starts below the image",
       src,
       {0, 8, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       1,
       0,
       1,
       1,
       0,
       2,
       PRIM_NO_INTERSECTION},
      {"destination size",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 0},
       0,
       1,
       0,
       1,
       1,
       0,
       3,
       PRIM_BAD_SIZE},
      {"zero factor",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       0,
       1,
       0,
       1,
       1,
       0,
       3,
       PRIM_BAD_RESIZE_FACTOR},
      {"negative factor",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       -2,
       0,
       1,
       1,
       0,
       3,
       PRIM_BAD_RESIZE_FACTOR},
      {"NaN factor",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       nan,
       1,
       0,
       1,
       1,
       0,
       3,
       PRIM_BAD_RESIZE_FACTOR},
      {"infinite factor",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       inf,
       0,
       1,
       1,
       0,
       3,
       PRIM_BAD_RESIZE_FACTOR},
      {"super-sampling code",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       1,
       0,
       1,
       1,
       0,
       8,
       PRIM_BAD_INTERPOLATION},
      {"unknown code",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       1,
       0,
       1,
       1,
       9,
       3,
       PRIM_BAD_INTERPOLATION},
      {"NaN shift",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       1,
       nan,
       1,
       1,
       0,
       2,
       PRIM_BAD_ARGUMENT},
      {"C4 with three channels",
       src,
       {0, 0, 2, 2},
       false,
       8,
       8,
       {2, 2},
       1,
       1,
       0,
       3,
       4,
       0,
       2,
       PRIM_BAD_ARGUMENT},
      {"unknown element type",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       1,
       0,
       1,
       1,
       4,
       2,
       PRIM_BAD_ARGUMENT},
      {"16s has no cubic",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       1,
       0,
       1,
       1,
       3,
       4,
       PRIM_BAD_ARGUMENT},
      {"extent below half a pixel",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       0.1,
       1,
       0,
       1,
       1,
       0,
       2,
       PRIM_EMPTY_RESULT},
      {"a tiny image is resized",
       src,
       {0, 0, 4, 4},
       false,
       8,
       8,
       {4, 4},
       1,
       1,
       0,
       1,
       1,
       0,
       2,
       PRIM_OK},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The snapshot is retaken for every case, so the earlier cases' writes or the final successful
    // case cannot affect the comparison.
    std::vector<uint8_t> before(std::begin(dst), std::end(dst));
    // Both steps are 8 bytes, the case's shift goes to x only, y's shift is 0, planar is 0 and the
    // factor sense is 1.
    const int32_t status =
        ResizeGeneral(c.s, c.w, c.h, 8, c.nullRoi ? nullptr : &c.roi, dst, 8, c.d, c.fx, c.fy,
                      c.shift, 0.0, c.channels, c.form, c.type, 0, c.interp, 1);
    EXPECT_EQ(status, c.want);
    // Only failing calls must leave the destination as it was; the successful case may write it.
    if (status != PRIM_OK) {
      EXPECT_EQ(std::vector<uint8_t>(std::begin(dst), std::end(dst)), before);
    }
  }
}

TEST(ResizeChecks, EntriesRouteSuperSamplingByTheFactors) {
  uint8_t src[16] = {}, dst[16] = {};
  float fsrc[16] = {}, fdst[16] = {};
  const TRecti roi{0, 0, 4, 4};
  EXPECT_EQ(Resize_8u_C1(src, {4, 4}, 4, &roi, dst, 4, {4, 4}, 1.0, 0.5, 8), PRIM_OK);
  EXPECT_EQ(Resize_8u_C1(src, {4, 4}, 4, &roi, dst, 4, {4, 4}, 1.01, 0.5, 8),
            PRIM_BAD_INTERPOLATION);
  EXPECT_EQ(Resize_32f_C1(fsrc, {4, 4}, 16, &roi, fdst, 16, {4, 4}, 0.5, 1.0, 8), PRIM_OK);
  EXPECT_EQ(Resize_32f_C1(fsrc, {4, 4}, 16, &roi, fdst, 16, {4, 4}, 0.5, 1.5, 8),
            PRIM_BAD_INTERPOLATION);
  // The super-sampling driver's own checks, in the general driver's order.
  EXPECT_EQ(Resize_8u_C1(src, {4, 4}, 4, nullptr, dst, 4, {4, 4}, 0.5, 0.5, 8), PRIM_NULL_POINTER);
  // Column 4 is the right edge of a 4-wide image, so the intersection check fails before the zero
  // destination size is reached.
  const TRecti outside{4, 0, 1, 1};
  EXPECT_EQ(Resize_8u_C1(src, {4, 4}, 4, &outside, dst, 4, {0, 0}, 0.5, 0.5, 8),
            PRIM_NO_INTERSECTION);
  EXPECT_EQ(Resize_8u_C1(src, {4, 4}, 4, &roi, dst, 4, {4, 4}, 0.0, 0.5, 8),
            PRIM_BAD_RESIZE_FACTOR);
  // 4 × 0.1 gives an extent of 0.4, below half a pixel, so the result is empty.
  EXPECT_EQ(Resize_8u_C1(src, {4, 4}, 4, &roi, dst, 4, {4, 4}, 0.1, 0.5, 8), PRIM_EMPTY_RESULT);
  // Element type 3, the type the general driver calls 16s, is refused by the super-sampling driver
  // as a bad argument.
  EXPECT_EQ(ResizeSuperSampling(src, {4, 4}, 4, &roi, dst, 4, {4, 4}, 0.5, 0.5, 1, 1, 3, 0),
            PRIM_BAD_ARGUMENT);
}

// Each case fits a threshold on the smaller image side. Code 16 needs 8 pixels: 7 × 100 drops to
// 4, while 8 × 8 keeps 16. Code 4 needs 4 pixels: 3 × 100 drops to 2, while 4 × 4 keeps 4. Code 2
// needs 2 pixels: 1 × 100 and 100 × 1 drop to 1.
TEST(ResizePlan, SmallSourcesLowerTheInterpolation) {
  struct Case {
    int32_t w, h, asked, got;
  };
  const Case cases[] = {{7, 100, 16, 4}, {8, 8, 16, 16},  {3, 100, 16, 2}, {3, 100, 4, 2},
                        {4, 4, 4, 4},    {1, 100, 16, 1}, {100, 1, 2, 1},  {2, 2, 2, 2}};
  for (const Case &c : cases) {
    const TRecti roi{0, 0, 1, 1};  // judged on the image, not the ROI
    ResizePlan plan;
    ASSERT_EQ(plan.Build(Request(c.w, c.h, &roi, {4, 4}, 2.0, 2.0, c.asked)), PRIM_OK);
    EXPECT_EQ(plan.interpolation, c.got) << c.w << "x" << c.h;
  }
}

// The extent is the clipped region width times the factor, rounded. 0.6 gives 1 and 0.4 gives an
// empty result. 49 × (1/49) falls just short of 1 in doubles and still counts as 1. The extent is
// capped at the destination width.
TEST(ResizePlan, ExtentsFollowTheFactorsWithTheTolerance) {
  struct Case {
    TRecti roi;
    double fx;
    int32_t dstWidth, status, extent;
  };
  // The region from x 10 on a 50-wide image keeps 40 columns, which at factor 1.0 gives 40. At 2.5
  // a 10-column region gives 25, which a 7-wide destination cuts to 7.
  const Case cases[] = {
      {{10, 0, 100, 1}, 1.0, 100, PRIM_OK, 40},  // clipped to the image
      {{0, 0, 4, 1}, 0.1, 10, PRIM_EMPTY_RESULT, 0},
      {{0, 0, 4, 1}, 0.15, 10, PRIM_OK, 1},
      {{0, 0, 49, 1}, 1.0 / 49, 10, PRIM_OK, 1},  // 0.9999999999999999
      {{0, 0, 10, 1}, 2.5, 100, PRIM_OK, 25},
      {{0, 0, 10, 1}, 2.5, 7, PRIM_OK, 7},  // capped, same positions
  };
  for (const Case &c : cases) {
    ResizePlan plan;
    ASSERT_EQ(plan.Build(Request(50, 2, &c.roi, {c.dstWidth, 2}, c.fx, 1.0, 2)), c.status);
    if (c.status == PRIM_OK) {
      EXPECT_EQ(plan.dstW, c.extent);
    }
  }
  // Factors as source distances: n = trunc((w - 1) / f + 1e-7) + 1.
  const TRecti roi{0, 0, 9, 9};
  ResizeRequest r = Request(9, 9, &roi, {100, 100}, 0.5, 4.0, 2);
  r.factorSense = 0;
  ResizePlan plan;
  ASSERT_EQ(plan.Build(r), PRIM_OK);
  // Traced: trunc(8 / 0.5) + 1 = 17 columns and trunc(8 / 4) + 1 = 3 rows.
  EXPECT_EQ(plan.dstW, 17);
  EXPECT_EQ(plan.dstH, 3);
}

// The indices fit source position j × 3/7, with the first and last columns aligned. Output column
// 1 lies at 0.43, giving 9363 and 7021 on source columns 0 and 1. Output column 6 lies at 2.57,
// giving 7022 and 9362 on columns 2 and 3. Each pair sums to exactly 16384.
TEST(ResizePlan, LinearQ14TableOfAFourPixelRowEnlargedTwice) {
  const TRecti roi{0, 0, 4, 4};
  ResizePlan plan;
  ASSERT_EQ(plan.Build(Request(4, 4, &roi, {8, 8}, 2.0, 2.0, 2)), PRIM_OK);
  ASSERT_EQ(plan.dstW, 8);
  const int32_t index[8] = {0, 0, 0, 1, 1, 2, 2, 2};
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(plan.x.index[j], index[j]) << j;
    EXPECT_EQ(plan.x.weightsQ14[2 * j] + plan.x.weightsQ14[2 * j + 1], 16384);
  }
  EXPECT_EQ(plan.x.weightsQ14[0], 16384);
  EXPECT_EQ(plan.x.weightsQ14[2], 9363);
  EXPECT_EQ(plan.x.weightsQ14[3], 7021);
  EXPECT_EQ(plan.x.weightsQ14[12], 7022);
  EXPECT_EQ(plan.x.weightsQ14[13], 9362);
  EXPECT_EQ(plan.x.weightsQ14[14], 0);  // the last column, taken whole
  EXPECT_EQ(plan.x.weightsQ14[15], 16384);
  EXPECT_EQ(plan.y.weightsQ14[7], 16384);
}

// Every mode's tables keep their taps inside the image and their weights
// summing to one, for regions inside the image and at its edges.
TEST(ResizePlan, TapsStayInsideTheImageAndWeightsSumToOne) {
  const TRecti rois[] = {{0, 0, 20, 20}, {3, 2, 9, 11}, {12, 15, 40, 40}, {19, 19, 5, 5}};
  const double factors[] = {0.23, 0.5, 1.0, 1.7, 3.0};
  const int32_t modes[] = {1, 2, 4, 16};
  for (const TRecti &roi : rois) {
    for (double f : factors) {
      for (int32_t mode : modes) {
        SCOPED_TRACE(testing::Message() << roi.x << "," << roi.y << " f=" << f << " mode=" << mode);
        ResizePlan plan;
        ResizeRequest r = Request(20, 20, &roi, {200, 200}, f, f, mode);
        r.elementType = 2;
        const int32_t status = plan.Build(r);
        // Some regions shrink to nothing. The {19,19,5,5} region keeps one column, and at 0.23
        // that is 0.23 of a pixel, so the case is skipped.
        if (status == PRIM_EMPTY_RESULT) continue;
        ASSERT_EQ(status, PRIM_OK);
        // lo and hi are each mode's tap reach around the index: linear 0..1, cubic -1..2, and the
        // index alone for nearest and code 16.
        const int lo = mode == 4 ? -1 : mode == 16 ? 0 : 0;
        const int hi = mode == 2 ? 1 : mode == 4 ? 2 : 0;
        for (int32_t j = 0; j < plan.dstW; ++j) {
          // Indices count from the region's first column, so -roi.x is the image's first column
          // and colsToEdge - 1 its last.
          EXPECT_GE(plan.x.index[j] + lo, -roi.x);
          EXPECT_LE(plan.x.index[j] + hi, plan.colsToEdge - 1);
          if (mode == 16) {
            float sum = 0;
            for (int i = 0; i < 6; ++i) sum += plan.x.weights6[6 * j + i];
            EXPECT_NEAR(sum, 1.0f, 1e-6f);
          }
          if (mode == 4) {
            EXPECT_GE(plan.x.fractions[j], -1.0f);
            EXPECT_LE(plan.x.fractions[j], 2.0f);
          }
        }
        // Row indices never go backwards from one output row to the next.
        for (int32_t i = 1; i < plan.dstH; ++i) EXPECT_GE(plan.y.index[i], plan.y.index[i - 1]);
      }
    }
  }
}

TEST(ResizePlan, KernelSlotsFollowTypeAndLayout) {
  struct Case {
    int32_t interp, type, channels, form, planar, slot;
  };
  const Case cases[] = {{1, 0, 3, 3, 0, 0},  {1, 2, 4, 3, 0, 2},   {1, 1, 1, 1, 0, 5},
                        {1, 0, 4, 4, 0, 8},  {1, 3, 4, 4, 0, 11},  {2, 0, 4, 4, 0, 12},
                        {2, 2, 1, 1, 0, 18}, {2, 0, 3, 3, 1, 16},  {4, 1, 3, 3, 0, 37},
                        {4, 2, 1, 1, 0, 41}, {16, 0, 4, 3, 0, 42}, {16, 2, 0, 4, 1, 47}};
  for (const Case &c : cases) {
    const TRecti roi{0, 0, 16, 16};
    // One byte per plane is enough, since only the plan is built.
    uint8_t planes[4][1];
    const void *list[4] = {planes[0], planes[1], planes[2], planes[3]};
    ResizeRequest r = Request(16, 16, &roi, {8, 8}, 0.5, 0.5, c.interp);
    r.elementType = c.type;
    r.channels = c.channels;
    r.channelForm = c.form;
    r.planar = c.planar;
    // A planar request passes the list of plane pointers in place of the source and destination.
    if (c.planar) r.src = r.dst = list;
    ResizePlan plan;
    ASSERT_EQ(plan.Build(r), PRIM_OK);
    EXPECT_EQ(KernelSlot(plan), c.slot);
    // Every slot the plan can pick must have a kernel behind it.
    EXPECT_NE(prim::resize::ResizeKernelAt(c.slot), nullptr);
  }
}

TEST(ResizePlan, WorkBlockBeyondTheAllocatorIsNoMemory) {
  uint8_t src[4] = {1, 2, 3, 4}, dst[4] = {9, 9, 9, 9};
  const TRecti roi{0, 0, 2, 2};
  // 2 × 1e9 is capped to an extent of INT32_MAX columns, and the work block for that width cannot
  // be allocated.
  EXPECT_EQ(
      ResizeGeneral(src, 2, 2, 2, &roi, dst, 2, {INT32_MAX, 1}, 1e9, 1.0, 0, 0, 1, 1, 0, 0, 2, 1),
      PRIM_NO_MEMORY);
  // The destination keeps its first byte when allocation fails.
  EXPECT_EQ(dst[0], 9);
  // A factor that reaches the whole destination width: the row-buffer length
  // (width + 4 elements) no longer fits 32 bits and must not wrap.
  float srcF[64] = {}, dstF[4] = {9, 9, 9, 9};
  const TRecti roiF{0, 0, 8, 8};
  for (int32_t interp :
       {PRIM_INTERP_NEAREST, PRIM_INTERP_LINEAR, PRIM_INTERP_CUBIC, PRIM_INTERP_LANCZOS}) {
    // The source step is 32 bytes, 8 floats. 8 rows at 0.1 give 0.8, so one output row.
    EXPECT_EQ(ResizeGeneral(srcF, 8, 8, 32, &roiF, dstF, 16, {INT32_MAX, 1}, 1e9, 0.1, 0, 0, 1, 1,
                            PRIM_ELEMENT_32F, 0, interp, 1),
              PRIM_NO_MEMORY)
        << interp;
    EXPECT_EQ(dstF[0], 9.0f);
  }
}

TEST(ResizePlan, AreaPlanOfAFullWidthExtentDoesNotOverflow) {
  const TRecti roi{0, 0, 8, 8};
  // 8 × 1e9 is capped to the full INT32_MAX width, which the area plan must hold without wrapping.
  ResizeRequest r = Request(8, 8, &roi, {INT32_MAX, 1}, 1e9, 0.1, PRIM_INTERP_SUPERSAMPLE);
  prim::resize::SuperSampleJob job;
  ASSERT_EQ(prim::resize::PlanSuperSample(r, &job), PRIM_OK);
  EXPECT_EQ(job.dstW, INT32_MAX);
  EXPECT_EQ(job.srcCols, 3);  // trunc(2^31 x 1e-9) + 1
}

// The table rows fit sinc(x)·sinc(x/3) sampled at x = k/100, with zeros at x = 1, 2 and 3.
TEST(LanczosWeights, TableAndWeightsMatchTheKernel) {
  const float *table = prim::resize::LanczosTable();
  const std::pair<int, float> rows[] = {
      {0, 1.0f},           {25, 0.89006704f}, {50, 0.60792708f},  {75, 0.27018979f},  {100, 0.0f},
      {150, -0.13509491f}, {200, 0.0f},       {250, 0.02431709f}, {299, 0.00001118f}, {300, 0.0f}};
  for (auto [k, v] : rows) EXPECT_NEAR(table[k], v, 1e-7f) << k;
  // The integer distances must be exactly zero, not merely near it, so a tap there contributes
  // nothing.
  EXPECT_EQ(table[100], 0.0f);
  EXPECT_EQ(table[300], 0.0f);
  const float fractions[3] = {0.0f, 0.5f, 0.25f};
  float w[18];
  // Each fraction t yields six weights, for distances t+2, t+1, t, 1−t, 2−t and 3−t, scaled to sum
  // to one. For t = 0.5 the raw 0.6079 becomes 0.6114, and the pairs add to exactly 1.
  prim::resize::LanczosWeights(fractions, 3, w);
  const float want[18] = {0,          0,           1,          0,          0,           0,
                          0.0244565f, -0.1358696f, 0.6114131f, 0.6114131f, -0.1358696f, 0.0244565f,
                          0.0301123f, -0.1332746f, 0.8927708f, 0.2710105f, -0.0679973f, 0.0073783f};
  for (int i = 0; i < 18; ++i) EXPECT_NEAR(w[i], want[i], 2e-7f) << i;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w[i], want[i]);  // t = 0 is exact
}

}  // namespace
