// Resize results: closed-form oracles, OpenCV as an independent peer, the
// layouts, and the mended faults.
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "primitives/resize.h"

namespace {

// The four interpolation modes; every test that loops over kModes runs each case once per mode.
constexpr int kModes[] = {PRIM_INTERP_NEAREST, PRIM_INTERP_LINEAR, PRIM_INTERP_CUBIC,
                          PRIM_INTERP_LANCZOS};

// Element-type code 0 maps to 8-bit, 1 to 16-bit and any other code to float. The tests here pass
// only 0, 1 and 2.
int CvDepth(int32_t type) { return type == 0 ? CV_8U : type == 1 ? CV_16U : CV_32F; }

// A random image of an element type with `channels` elements a pixel.
cv::Mat RandomImage(int w, int h, int32_t type, int channels, unsigned seed) {
  cv::Mat m(h, w, CV_MAKETYPE(CvDepth(type), channels));
  cv::RNG rng(seed);
  // Values are uniform in [0, 65535) for 16u and in [0, 255) for 8u and float, so float images
  // span the same range as bytes. The fixed seed makes each image repeatable.
  rng.fill(m, cv::RNG::UNIFORM, 0, type == 1 ? 65535 : 255);
  return m;
}

// Runs the general driver on whole interleaved images; dst keeps its size
// as the destination ROI.
int32_t Resize(const cv::Mat &src, const TRecti &roi, cv::Mat &dst, double fx, double fy,
               int32_t mode, int32_t type, int32_t channels, int32_t form) {
  // Both steps go in bytes, as cv::Mat stores them, and the destination size comes from dst. Both
  // shifts are zero, and the other fixed arguments are the same for every call through this
  // helper, so callers vary only the ROI, factors, mode, type and layout.
  return ResizeGeneral(src.data, src.cols, src.rows, static_cast<int32_t>(src.step), &roi, dst.data,
                       static_cast<int32_t>(dst.step), {dst.cols, dst.rows}, fx, fy, 0.0, 0.0,
                       channels, form, type, 0, mode, 1);
}

// The infinity norm is the largest absolute difference over every element and channel, so one
// wrong value anywhere breaks a bound.
double MaxDiff(const cv::Mat &a, const cv::Mat &b) { return cv::norm(a, b, cv::NORM_INF); }

struct Layout {
  // channels is the element count of a pixel; form is how many of those elements the call
  // processes. So {4, 3} is the AC4 layout, whose fourth element the tests expect to stay
  // untouched or zero.
  int32_t channels, form;
};
constexpr Layout kLayouts[] = {{1, 1}, {3, 3}, {4, 3}, {4, 4}};

// Factor one must reproduce the source in every mode, element type and layout, through both the
// general driver and area averaging.
TEST(ResizeResults, FactorOneIsTheIdentityInEveryModeTypeAndLayout) {
  for (int32_t type : {0, 1, 2}) {
    for (const Layout &l : kLayouts) {
      const cv::Mat src = RandomImage(11, 9, type, l.channels, 7);
      const TRecti roi{0, 0, 11, 9};
      for (int32_t mode : kModes) {
        SCOPED_TRACE(testing::Message() << "type " << type << " channels " << l.channels << " form "
                                        << l.form << " mode " << mode);
        cv::Mat dst = src.clone();
        // Zeroing dst makes any pixel the call fails to write show up as a difference from the
        // random source.
        dst.setTo(0);
        ASSERT_EQ(Resize(src, roi, dst, 1.0, 1.0, mode, type, l.channels, l.form), PRIM_OK);
        // Float linear and cubic reach the image's last column through the
        // column before it (s0 + (s1 - s0) x 1), exact up to float rounding.
        const bool rounded = type == 2 && (mode == 2 || mode == 4);
        // Integer types must copy bit for bit. For float, 3e-4 covers rounding on values below
        // 255.
        const double tolerance = rounded ? 3e-4 : 0.0;
        if (l.channels == 4 && l.form == 3) {  // AC4: the fourth element stays 0
          std::vector<cv::Mat> s, d;
          cv::split(src, s);
          cv::split(dst, d);
          for (int k = 0; k < 3; ++k) EXPECT_LE(MaxDiff(s[k], d[k]), tolerance);
          EXPECT_EQ(cv::countNonZero(d[3]), 0);
        } else {
          EXPECT_LE(MaxDiff(src, dst), tolerance);
        }
      }
      cv::Mat dst = src.clone();
      dst.setTo(0);
      // At factor one, area averaging gives each output exactly one source pixel of weight one, so
      // every compared element must match exactly, float included.
      ASSERT_EQ(ResizeSuperSampling(src.data, {11, 9}, static_cast<int32_t>(src.step), &roi,
                                    dst.data, static_cast<int32_t>(dst.step), {11, 9}, 1.0, 1.0,
                                    l.channels, l.form, type, 0),
                PRIM_OK);
      std::vector<cv::Mat> s, d;
      cv::split(src, s);
      cv::split(dst, d);
      // For form 3 only the first three elements are compared, so the AC4 fourth element is not
      // checked on this path.
      for (int k = 0; k < (l.form == 3 ? 3 : l.channels); ++k) EXPECT_EQ(MaxDiff(s[k], d[k]), 0);
    }
  }
}

TEST(ResizeResults, ConstantsStayConstant) {
  // Shrink on both axes, enlarge on both, and enlarge one axis while shrinking the other.
  const double factors[][2] = {{0.37, 0.61}, {1.9, 2.6}, {3.0, 0.5}};
  for (int32_t type : {0, 1, 2}) {
    // Weights that sum to one reproduce a constant, so every mode must return the value unchanged;
    // 51234 sits high in the 16-bit range.
    const double value = type == 1 ? 51234 : 173;
    cv::Mat src(17, 19, CV_MAKETYPE(CvDepth(type), 3), cv::Scalar::all(value));
    // An offset ROI makes reads start at (2, 1) and stay inside the 19 x 17 image.
    const TRecti roi{2, 1, 15, 14};
    for (auto f : factors) {
      for (int32_t mode : kModes) {
        SCOPED_TRACE(testing::Message() << "type " << type << " f " << f[0] << " mode " << mode);
        // The largest result is 45 x 36, which fits inside 60 x 60, so only the written rectangle
        // is checked.
        cv::Mat dst(60, 60, src.type(), cv::Scalar::all(0));
        ASSERT_EQ(Resize(src, roi, dst, f[0], f[1], mode, type, 3, 3), PRIM_OK);
        // The written size is the truncated product: 15 x 0.37 = 5.55 gives 5 columns and 14 x 2.6
        // = 36.4 gives 36 rows. The 1e-7 keeps a product that lands a hair under a whole number
        // from losing a pixel.
        const cv::Rect written(0, 0, static_cast<int>(15 * f[0] + 1e-7),
                               static_cast<int>(14 * f[1] + 1e-7));
        const double tolerance = type == 2 ? 1e-3 : 0;
        EXPECT_LE(
            cv::norm(dst(written), cv::Mat(written.size(), src.type(), cv::Scalar::all(value)),
                     cv::NORM_INF),
            tolerance);
      }
    }
  }
}

// Linear interpolation reproduces a linear ramp at the corner-aligned
// positions: column X samples X (w - 1) / (w f - 1).
TEST(ResizeResults, LinearRampsSurviveLinearResize) {
  const int w = 13, h = 7;
  cv::Mat src(h, w, CV_32F);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) src.at<float>(y, x) = 3.0f * x + 5.0f * y + 1.0f;
  // Shrinking, identity, a whole ratio and a fractional ratio.
  for (double f : {0.6, 1.0, 2.0, 2.37}) {
    cv::Mat dst(40, 40, CV_32F, cv::Scalar(0));
    // Mode 2 with type 2 is linear on float, as the rounded flag in the identity test reads them.
    ASSERT_EQ(Resize(src, {0, 0, w, h}, dst, f, f, 2, 2, 1, 1), PRIM_OK);
    const int dw = static_cast<int>(w * f + 1e-7), dh = static_cast<int>(h * f + 1e-7);
    // The scale uses the unrounded w f. For f = 2, sx = 12 / 25 = 0.48, so column 25 samples 12,
    // the last source column; for f = 1 it is exactly 1.
    const double sx = (w - 1) / (w * f - 1), sy = (h - 1) / (h * f - 1);
    // A linear ramp interpolated linearly stays exact, so each pixel equals the ramp at its mapped
    // position up to float rounding.
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        EXPECT_NEAR(dst.at<float>(y, x), 3.0 * x * sx + 5.0 * y * sy + 1.0, 2e-4) << f;
  }
}

// OpenCV's warpAffine with the inverse scale of the corner-aligned
// geometry; the factors are chosen so that the source positions are
// multiples of 1/32, where OpenCV's position quantisation is exact.
TEST(ResizeResults, LinearMatchesWarpAffine) {
  const int w = 9, h = 9;
  // Corner alignment gives (9 - 1) / (33 - 1) = 1/4 across and (9 - 1) / (17 - 1) = 1/2 down,
  // since the destination is 33 wide and 17 high.
  const double fx = 33.0 / 9, fy = 17.0 / 9;  // steps 1/4 and 1/2
  for (int32_t type : {0, 2}) {
    const cv::Mat src = RandomImage(w, h, type, 1, 11);
    cv::Mat dst(17, 33, src.type(), cv::Scalar(0));
    ASSERT_EQ(Resize(src, {0, 0, w, h}, dst, fx, fy, 2, type, 1, 1), PRIM_OK);
    // With WARP_INVERSE_MAP this matrix maps each destination pixel straight to source position (x
    // / 4, y / 2).
    const cv::Mat m = (cv::Mat_<double>(2, 3) << 0.25, 0, 0, 0, 0.5, 0);
    cv::Mat want;
    // Positions run from 0 to 8 exactly, so the replicated border only supplies the neighbour tap
    // beyond the last column or row.
    cv::warpAffine(src, want, m, dst.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REPLICATE);
    // 8u allows one level of difference between the two integer roundings of the same blend.
    EXPECT_LE(MaxDiff(dst, want), type == 0 ? 1.0 : 1e-3) << type;
  }
}

// Area averaging is checked against OpenCV's INTER_AREA as an independent result.
TEST(ResizeResults, SuperSamplingMatchesInterArea) {
  struct Case {
    int32_t type;
    int w, h, dw, dh;
    double tolerance;
  };
  // The cases are whole ratios 2 and 4, fractional ratios 3.7 and 3.7 by 2.9, and whole ratio 4 in
  // float. Only the 8u ratio 2 must match exactly.
  const Case cases[] = {{0, 64, 48, 32, 24, 0},
                        {0, 64, 48, 16, 12, 1},
                        {0, 37, 37, 10, 10, 1},
                        {2, 37, 29, 10, 10, 1e-3},
                        {2, 40, 40, 10, 10, 1e-3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "->" << c.dw << " type " << c.type);
    const cv::Mat src = RandomImage(c.w, c.h, c.type, 1, 5);
    cv::Mat dst(c.dh, c.dw, src.type(), cv::Scalar(0));
    const TRecti roi{0, 0, c.w, c.h};
    ASSERT_EQ(ResizeSuperSampling(src.data, {c.w, c.h}, static_cast<int32_t>(src.step), &roi,
                                  dst.data, static_cast<int32_t>(dst.step), {c.dw, c.dh},
                                  static_cast<double>(c.dw) / c.w, static_cast<double>(c.dh) / c.h,
                                  1, 1, c.type, 0),
              PRIM_OK);
    cv::Mat want;
    cv::resize(src, want, dst.size(), 0, 0, cv::INTER_AREA);
    EXPECT_LE(MaxDiff(dst, want), c.tolerance);
  }
}

TEST(ResizeResults, SuperSamplingMeansOfSmallBlocks) {
  struct Case {
    std::vector<uint8_t> src;
    int w, h;
    double fx, fy;
    std::vector<uint8_t> want;
  };
  // In case three each result spans 2.5 pixels: (10 + 20 + 0.5 x 30) / 2.5 = 18 and (0.5 x 30 + 40
  // + 50) / 2.5 = 42. Cases one and two show 1.5 rounding up to 2 and 1.25 rounding down to 1.
  const Case cases[] = {
      {{1, 2, 1, 2}, 2, 2, 0.5, 0.5, {2}},
      {{1, 1, 1, 2}, 2, 2, 0.5, 0.5, {1}},
      {{10, 20, 30, 40, 50}, 5, 1, 0.4, 1.0, {18, 42}},  // span 2.5
      {{200}, 1, 1, 0.6, 0.6, {72}},                     // trunc(200 x 0.36 + 0.5)
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> dst(c.want.size(), 0);
    const TRecti roi{0, 0, c.w, c.h};
    // The destination is one row whose step equals its width.
    ASSERT_EQ(Resize_8u_C1(c.src.data(), {c.w, c.h}, c.w, &roi, dst.data(),
                           static_cast<int32_t>(c.want.size()),
                           {static_cast<int32_t>(c.want.size()), 1}, c.fx, c.fy, 8),
              PRIM_OK);
    EXPECT_EQ(dst, c.want);
  }
}

// A span a hair below a whole number (1 / (1 / 93) = 92.99999999999999):
// the first result takes the pixel at 92 with weight 1 - 1e-14; the next
// must neither count it again nor shift every later footprint by a pixel.
TEST(ResizeFaults, SpanJustBelowAWholeNumberCountsEachPixelOnce) {
  // 279 = 3 x 93, so each of the three results averages 93 pixels.
  std::vector<uint8_t> src(279, 0);
  src[92] = 255;   // last pixel of result 0
  src[278] = 255;  // last pixel of result 2
  uint8_t dst[3] = {};
  const TRecti roi{0, 0, 279, 1};
  ASSERT_EQ(Resize_8u_C1(src.data(), {279, 1}, 279, &roi, dst, 3, {3, 1}, 1.0 / 93, 1.0, 8),
            PRIM_OK);
  EXPECT_EQ(dst[0], 3);  // trunc(255 / 93 + 0.5)
  // A non-zero value here would mean pixel 92 was counted again. dst[2] = 3 shows that pixel 278
  // still falls in the last footprint.
  EXPECT_EQ(dst[1], 0);
  EXPECT_EQ(dst[2], 3);
}

// A one-row source reduced by 0.5 keeps one row whose nearest sample lies
// at row 1; it must come from the image's only row.
TEST(ResizeFaults, NearestNeverReadsPastTheImage) {
  // Four image bytes followed by filler; any 99 in the result would mean a read from row 1.
  std::vector<uint8_t> buffer = {10, 20, 30, 40, 99, 99, 99, 99};  // row 1 is not the image's
  uint8_t dst[2] = {};
  const TRecti roi{0, 0, 4, 1};
  // The destination is 2 x 1, and the results 20 and 40 are source columns 1 and 3.
  ASSERT_EQ(Resize_8u_C1(buffer.data(), {4, 1}, 4, &roi, dst, 2, {2, 1}, 0.5, 0.5, 1), PRIM_OK);
  EXPECT_EQ(dst[0], 20);
  EXPECT_EQ(dst[1], 40);
}

// Whole-ratio averaging of 16u images by 512 x 512 sums beyond 32 bits.
TEST(ResizeFaults, LargeWholeRatioReductionsDoNotOverflow) {
  // 512 x 512 x 65535 is about 1.7e10, above 2^32 (about 4.29e9), and the mean of this constant
  // must come out as 65535.
  cv::Mat src(512, 512, CV_16U, cv::Scalar(65535));
  uint16_t dst = 0;
  const TRecti roi{0, 0, 512, 512};
  // A source step of 1024 bytes is 512 16-bit elements; the destination is a single element with
  // step 2.
  ASSERT_EQ(ResizeSuperSampling(src.data, {512, 512}, 1024, &roi, &dst, 2, {1, 1}, 1.0 / 512,
                                1.0 / 512, 1, 1, PRIM_ELEMENT_16U, 0),
            PRIM_OK);
  EXPECT_EQ(dst, 65535);
}

// Shifts move positions outside the image; they sample its edge.
TEST(ResizeFaults, ShiftedPositionsSampleTheEdge) {
  const cv::Mat src = RandomImage(6, 6, 0, 1, 3);
  for (int32_t mode : kModes) {
    for (double shift : {-50.0, 50.0}) {
      cv::Mat dst(6, 6, CV_8U, cv::Scalar(0));
      const TRecti roi{0, 0, 6, 6};
      // A horizontal shift of -50 or +50 on a 6-wide image puts every sample past one side. Each
      // row must then repeat its own edge column, in every mode.
      ASSERT_EQ(ResizeGeneral(src.data, 6, 6, 6, &roi, dst.data, 6, {6, 6}, 1.0, 1.0, shift, 0.0, 1,
                              1, 0, 0, mode, 1),
                PRIM_OK);
      const int edge = shift < 0 ? 0 : 5;
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.at<uint8_t>(y, x), src.at<uint8_t>(y, edge));
    }
  }
}

// Planar images resize each plane like a one-channel image; a bottom-up
// image (negative step) resizes like the same rows stored top-down.
TEST(ResizeResults, PlanesAndBottomUpImagesMatchTheirOneChannelForms) {
  for (int32_t mode : kModes) {
    for (int32_t type : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type);
      std::vector<cv::Mat> planes, out;
      const void *srcPlanes[4];
      void *dstPlanes[4];
      for (int p = 0; p < 4; ++p) {
        // Distinct seeds give each plane different content, so swapped planes would show.
        planes.push_back(RandomImage(12, 10, type, 1, 20 + p));
        out.push_back(cv::Mat(25, 19, planes[p].type(), cv::Scalar(0)));
        srcPlanes[p] = planes[p].data;
        dstPlanes[p] = out[p].data;
      }
      const TRecti roi{1, 2, 10, 8};
      // Here the image arguments are arrays of four plane pointers sharing one step. The call
      // passes channels 0, form 4, and 1 in the argument after the type, where the one-channel
      // calls pass 0.
      ASSERT_EQ(ResizeGeneral(srcPlanes, 12, 10, static_cast<int32_t>(planes[0].step), &roi,
                              dstPlanes, static_cast<int32_t>(out[0].step), {19, 25}, 1.9, 3.1, 0,
                              0, 0, 4, type, 1, mode, 1),
                PRIM_OK);
      for (int p = 0; p < 4; ++p) {
        cv::Mat single(25, 19, planes[p].type(), cv::Scalar(0));
        // Each plane resized alone through the interleaved helper must equal its plane from the
        // planar call exactly.
        ASSERT_EQ(Resize(planes[p], roi, single, 1.9, 3.1, mode, type, 1, 1), PRIM_OK);
        EXPECT_EQ(MaxDiff(single, out[p]), 0);
      }
      cv::Mat flipped, upDst(25, 19, planes[0].type(), cv::Scalar(0));
      // Flipping puts original row 0 at row 9. Starting there with a negative step walks the
      // original rows in order, so the same ROI names the same pixels.
      cv::flip(planes[0], flipped, 0);
      const int32_t step = static_cast<int32_t>(flipped.step);
      ASSERT_EQ(ResizeGeneral(flipped.ptr(9), 12, 10, -step, &roi, upDst.data,
                              static_cast<int32_t>(upDst.step), {19, 25}, 1.9, 3.1, 0, 0, 1, 1,
                              type, 0, mode, 1),
                PRIM_OK);
      EXPECT_EQ(MaxDiff(upDst, out[0]), 0);
    }
  }
}

// The same for area averaging, with fractional spans in both directions;
// the three-channel form leaves the fourth element of AC4 pixels alone.
TEST(ResizeResults, SuperSamplingPlanesBottomUpAndAc4) {
  for (int32_t type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    std::vector<cv::Mat> planes, out;
    const void *srcPlanes[3];
    void *dstPlanes[3];
    for (int p = 0; p < 3; ++p) {
      planes.push_back(RandomImage(23, 17, type, 1, 40 + p));
      // The destinations start at 7 rather than 0, so untouched pixels stand out. The same fill is
      // used for up and ac4, so the comparisons also hold outside the written area.
      out.push_back(cv::Mat(9, 9, planes[p].type(), cv::Scalar(7)));
      srcPlanes[p] = planes[p].data;
      dstPlanes[p] = out[p].data;
    }
    const TRecti roi{2, 1, 20, 15};
    const int32_t srcStep = static_cast<int32_t>(planes[0].step);
    const int32_t dstStep = static_cast<int32_t>(out[0].step);
    // 0.41 x 20 = 8.2 and 0.37 x 15 = 5.55, so the footprints span fractional pixel counts in both
    // directions.
    ASSERT_EQ(ResizeSuperSampling(srcPlanes, {23, 17}, srcStep, &roi, dstPlanes, dstStep, {9, 9},
                                  0.41, 0.37, 0, 3, type, 1),
              PRIM_OK);
    cv::Mat flipped, up(9, 9, planes[0].type(), cv::Scalar(7));
    cv::flip(planes[0], flipped, 0);
    const TRecti flippedRoi{2, 1, 20, 15};
    // Row 16 of the flipped image is original row 0.
    ASSERT_EQ(ResizeSuperSampling(flipped.ptr(16), {23, 17}, -srcStep, &flippedRoi, up.data,
                                  dstStep, {9, 9}, 0.41, 0.37, 1, 1, type, 0),
              PRIM_OK);
    EXPECT_EQ(MaxDiff(up, out[0]), 0);
    cv::Mat c4;
    // Channels 4 with form 3 is the AC4 call; its first three elements must match the planar
    // results.
    cv::merge(std::vector<cv::Mat>{planes[0], planes[1], planes[2], planes[0]}, c4);
    cv::Mat ac4(9, 9, c4.type(), cv::Scalar::all(7));
    ASSERT_EQ(
        ResizeSuperSampling(c4.data, {23, 17}, static_cast<int32_t>(c4.step), &roi, ac4.data,
                            static_cast<int32_t>(ac4.step), {9, 9}, 0.41, 0.37, 4, 3, type, 0),
        PRIM_OK);
    std::vector<cv::Mat> channels;
    cv::split(ac4, channels);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(MaxDiff(channels[k], out[k]), 0);
    // Every fourth element must still hold the 7 it started with, written area included.
    EXPECT_EQ(cv::countNonZero(channels[3] != 7), 0);
  }
}

TEST(ResizeResults, CubicAndLanczosRingAtHardEdges) {
  cv::Mat src(12, 12, CV_8U, cv::Scalar(0));
  // A hard step from 0 to 255 at column 6. Cubic and Lanczos weights include negative ones, so the
  // float results dip below 0 and rise above 255 near the step.
  src(cv::Rect(6, 0, 6, 12)).setTo(255);
  cv::Mat f32;
  src.convertTo(f32, CV_32F);
  for (int32_t mode : {PRIM_INTERP_CUBIC, PRIM_INTERP_LANCZOS}) {
    cv::Mat d8(12, 30, CV_8U), d32(12, 30, CV_32F);
    ASSERT_EQ(Resize(src, {0, 0, 12, 12}, d8, 2.5, 1.0, mode, 0, 1, 1), PRIM_OK);
    ASSERT_EQ(Resize(f32, {0, 0, 12, 12}, d32, 2.5, 1.0, mode, 2, 1, 1), PRIM_OK);
    double lo, hi;
    cv::minMaxLoc(d32, &lo, &hi);
    EXPECT_LT(lo, -1.0);  // float results keep the overshoot
    EXPECT_GT(hi, 256.0);
    cv::Mat clamped;
    // The reference clamps the float results to [0, 255] before converting, and the bound of 1
    // lets the two paths' rounding differ by one level.
    cv::Mat(cv::min(cv::max(d32 + 0.5000001, 0.0), 255.0)).convertTo(clamped, CV_8U);
    EXPECT_LE(MaxDiff(d8, clamped), 1.0);  // 8u clamps the same values
    // The far columns lie in the flat regions and so land exactly on 0 and 255.
    EXPECT_EQ(d8.at<uint8_t>(0, 0), 0);
    EXPECT_EQ(d8.at<uint8_t>(0, 29), 255);
  }
}

TEST(ResizeResults, FloatEntryEnlargesAndCutsToTheDestination) {
  const cv::Mat src = RandomImage(5, 5, 2, 1, 9);
  const TRecti roi{0, 0, 5, 5};
  cv::Mat full(12, 12, CV_32F, cv::Scalar(-1)), cut(7, 6, CV_32F, cv::Scalar(-1));
  // 5 x 2 = 10, so only the top-left 10 x 10 of the 12 x 12 destination is written.
  ASSERT_EQ(
      Resize_32f_C1(src.ptr<float>(), {5, 5}, static_cast<int32_t>(src.step), &roi,
                    full.ptr<float>(), static_cast<int32_t>(full.step), {12, 12}, 2.0, 2.0, 2),
      PRIM_OK);
  // No written pixel keeps the -1 fill.
  EXPECT_EQ(cv::countNonZero(full(cv::Rect(0, 0, 10, 10)) == -1), 0);
  EXPECT_EQ(cv::countNonZero(full.row(10) == -1),
            12);  // untouched beyond 10 x 10
  // A destination smaller than the scaled ROI keeps the same geometry and only cuts the result, so
  // the 6 x 7 result equals the top-left of the full one.
  ASSERT_EQ(Resize_32f_C1(src.ptr<float>(), {5, 5}, static_cast<int32_t>(src.step), &roi,
                          cut.ptr<float>(), static_cast<int32_t>(cut.step), {6, 7}, 2.0, 2.0, 2),
            PRIM_OK);
  EXPECT_EQ(MaxDiff(cut, full(cv::Rect(0, 0, 6, 7))), 0);  // the top-left part
  // Corner alignment maps output 9 to source 9 x (5 - 1) / (10 - 1) = 4, so the last pixel copies
  // the last source pixel.
  EXPECT_EQ(full.at<float>(9, 9), src.at<float>(4, 4));    // corners meet
}

}  // namespace
