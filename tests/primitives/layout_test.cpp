/*
 * Tests the image layout entries: channel and plane copies, byte-to-float conversions and in-place
 * channel reordering. The argument tests fix the order of the checks (null pointer, then size,
 * then step) and show that a rejected call writes nothing. Copies and conversions are compared
 * pixel for pixel with OpenCV on packed, padded and larger images, with cv::Mat headers wrapping
 * the same buffers at the same steps. Other tests run one copy under each vector form, walk rows
 * upward with negative steps, and pin the rounding modes on ties, NaN and infinities.
 */
#include "primitives/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "detail/simd_forms.h"

namespace {

// A deterministic image of `bytes` bytes with every value different from
// its neighbours.
std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed = 1) {
  std::vector<uint8_t> v(bytes);
  for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(seed + 37 * i);
  return v;
}

// Zero width, zero height and negative width must each give PRIM_BAD_SIZE.
const TSizei kBad[] = {{0, 3}, {3, 0}, {-1, 2}};

TEST(LayoutChecks, NullThenSizeThenStepInEveryEntry) {
  uint8_t b[64] = {};
  float f[16] = {};
  uint8_t *planes[3] = {b, b + 16, b + 32};
  uint8_t *holey[3] = {b, nullptr, b};
  const int32_t order[3] = {2, 1, 0};
  // ok is a valid 2 x 2 size, used where only a pointer or a step is meant to fail.
  const TSizei ok{2, 2};
  // A null pointer wins over a bad size.
  EXPECT_EQ(CopyPlaneToChannel_8u_C1C4(nullptr, 2, b, 8, {0, 0}), PRIM_NULL_POINTER);
  EXPECT_EQ(CopyChannelToPlane_8u_C4C1(b, 8, nullptr, 2, ok), PRIM_NULL_POINTER);
  EXPECT_EQ(CopyChannel_8u_C4(b, 8, nullptr, 8, ok), PRIM_NULL_POINTER);
  EXPECT_EQ(Copy_8u_C4C3(nullptr, 8, b, 6, ok), PRIM_NULL_POINTER);
  EXPECT_EQ(Copy_8u_C3P3(b, 6, nullptr, 2, ok), PRIM_NULL_POINTER);
  // A null entry inside the plane array counts as a null pointer, here the middle one between two
  // valid planes.
  EXPECT_EQ(Copy_8u_C3P3(b, 6, holey, 2, {0, 0}), PRIM_NULL_POINTER);
  EXPECT_EQ(Copy_8u_P3C3(holey, 2, b, 6, {0, 0}), PRIM_NULL_POINTER);
  EXPECT_EQ(Copy_8u_P3C3(planes, 2, nullptr, 6, ok), PRIM_NULL_POINTER);
  EXPECT_EQ(Convert_8u32f_C1(b, 0, nullptr, 0, {0, 0}), PRIM_NULL_POINTER);
  EXPECT_EQ(Convert_32f8u_C1(nullptr, 0, b, 0, {0, 0}, 1), PRIM_NULL_POINTER);
  EXPECT_EQ(ReorderChannels_8u_C3I(b, 6, ok, nullptr), PRIM_NULL_POINTER);
  // Then the size, before any step.
  for (TSizei bad : kBad) {
    EXPECT_EQ(CopyPlaneToChannel_8u_C1C4(b, 2, b, 8, bad), PRIM_BAD_SIZE);
    EXPECT_EQ(CopyChannelToPlane_8u_C4C1(b, 8, b, 2, bad), PRIM_BAD_SIZE);
    EXPECT_EQ(CopyChannel_8u_C4(b, 8, b, 8, bad), PRIM_BAD_SIZE);
    EXPECT_EQ(Copy_8u_C4C3(b, 8, b, 6, bad), PRIM_BAD_SIZE);
    EXPECT_EQ(Copy_8u_C3P3(b, 6, planes, 2, bad), PRIM_BAD_SIZE);
    EXPECT_EQ(Copy_8u_P3C3(planes, 2, b, 6, bad), PRIM_BAD_SIZE);
    EXPECT_EQ(Convert_8u32f_C1(b, 0, f, 0, bad), PRIM_BAD_SIZE);
    EXPECT_EQ(Convert_32f8u_C1(f, 0, b, 0, bad, 1), PRIM_BAD_SIZE);
    // Step 0 would also be refused here, so PRIM_BAD_SIZE shows that the size is checked first.
    EXPECT_EQ(ReorderChannels_8u_C3I(b, 0, bad, order), PRIM_BAD_SIZE);
  }
  // Then the steps, where an entry checks them.
  EXPECT_EQ(Convert_8u32f_C1(b, 0, f, 8, ok), PRIM_BAD_STEP);
  // This entry refuses a negative float step, although CopyChannelToPlane_8u_C4C1 accepts negative
  // steps further down.
  EXPECT_EQ(Convert_8u32f_C1(b, 2, f, -8, ok), PRIM_BAD_STEP);
  EXPECT_EQ(Convert_32f8u_C1(f, 8, b, 0, ok, 1), PRIM_BAD_STEP);
  EXPECT_EQ(ReorderChannels_8u_C3I(b, 0, ok, order), PRIM_BAD_STEP);
  EXPECT_EQ(Convert_8u32f_C1(b, 1, f, 1, {1, 1}), PRIM_OK);  // step 1 is fine
  for (uint8_t v : b) EXPECT_EQ(v, 0);                       // nothing above wrote
}

TEST(LayoutChecks, BadChannelOrderLeavesTheImageUntouched) {
  auto img = Pattern(12);
  const auto before = img;
  const int32_t orders[][3] = {{0, 1, 3}, {-1, 1, 2}, {0, 7, 2}};
  for (const auto &order : orders) {
    EXPECT_EQ(ReorderChannels_8u_C3I(img.data(), 6, {2, 2}, order), PRIM_BAD_CHANNEL_ORDER);
  }
  // The image is compared only after all three calls, so the order must be checked before any byte
  // is written.
  EXPECT_EQ(img, before);
}

// Packed and padded steps, and a bottom-up walk with a negative step, give
// the same pixels as OpenCV's channel routines.
struct Geometry {
  // pad is the number of bytes added to each row's step, the same for every layout in a test.
  int width, height, pad;
};
// A single pixel, small packed and padded images, and one 100 x 534 image.
const Geometry kGeometries[] = {{1, 1, 0}, {5, 3, 0}, {7, 4, 3}, {100, 534, 0}};

TEST(LayoutCopies, ChannelAndPlaneCopiesMatchOpenCv) {
  for (const Geometry &g : kGeometries) {
    SCOPED_TRACE(testing::Message() << g.width << "x" << g.height << "+" << g.pad);
    const int s4 = 4 * g.width + g.pad, s3 = 3 * g.width + g.pad, s1 = g.width + g.pad;
    // Each buffer gets its own seed, so a copy from the wrong buffer or channel will not match by
    // chance.
    auto c4 = Pattern(static_cast<size_t>(s4) * g.height, 3);
    auto c3 = Pattern(static_cast<size_t>(s3) * g.height, 5);
    auto p1 = Pattern(static_cast<size_t>(s1) * g.height, 9);
    // The headers wrap the test buffers with the same byte steps, so OpenCV reads exactly the
    // pixels the entries see and skips the padding.
    cv::Mat m4(g.height, g.width, CV_8UC4, c4.data(), s4);
    cv::Mat m3(g.height, g.width, CV_8UC3, c3.data(), s3);
    cv::Mat m1(g.height, g.width, CV_8UC1, p1.data(), s1);
    const TSizei roi{g.width, g.height};

    for (int ch = 0; ch < 4; ++ch) {  // channel out as a plane
      std::vector<uint8_t> plane(static_cast<size_t>(s1) * g.height, 0);
      // Offsetting the pointer by ch picks the channel; the entry then steps four bytes per pixel.
      ASSERT_EQ(CopyChannelToPlane_8u_C4C1(c4.data() + ch, s4, plane.data(), s1, roi), PRIM_OK);
      cv::Mat want;
      cv::extractChannel(m4, want, ch);
      // NORM_INF of the difference is the largest per-pixel gap, so 0 means every pixel matches.
      EXPECT_EQ(cv::norm(want, cv::Mat(g.height, g.width, CV_8UC1, plane.data(), s1), cv::NORM_INF),
                0);
    }
    {  // plane into channel 2, other channels kept
      auto out = c4;
      ASSERT_EQ(CopyPlaneToChannel_8u_C1C4(p1.data(), s1, out.data() + 2, s4, roi), PRIM_OK);
      cv::Mat want = m4.clone();
      cv::insertChannel(m1, want, 2);
      EXPECT_EQ(cv::norm(want, cv::Mat(g.height, g.width, CV_8UC4, out.data(), s4), cv::NORM_INF),
                0);
    }
    {  // alpha between two images, every other byte kept
      // Another seed, so bytes that are kept and bytes that are copied differ.
      auto out = Pattern(c4.size(), 77);
      cv::Mat want = cv::Mat(g.height, g.width, CV_8UC4, out.data(), s4).clone();
      ASSERT_EQ(CopyChannel_8u_C4(c4.data() + 3, s4, out.data() + 3, s4, roi), PRIM_OK);
      cv::Mat alpha;
      cv::extractChannel(m4, alpha, 3);
      cv::insertChannel(alpha, want, 3);
      EXPECT_EQ(cv::norm(want, cv::Mat(g.height, g.width, CV_8UC4, out.data(), s4), cv::NORM_INF),
                0);
    }
    {  // four channels to three
      std::vector<uint8_t> out(c3.size(), 0);
      ASSERT_EQ(Copy_8u_C4C3(c4.data(), s4, out.data(), s3, roi), PRIM_OK);
      cv::Mat want;
      cv::cvtColor(m4, want, cv::COLOR_BGRA2BGR);
      EXPECT_EQ(cv::norm(want, cv::Mat(g.height, g.width, CV_8UC3, out.data(), s3), cv::NORM_INF),
                0);
    }
    {  // split to planes and join again
      std::vector<uint8_t> a(p1.size()), b(p1.size()), c(p1.size());
      uint8_t *planes[3] = {a.data(), b.data(), c.data()};
      ASSERT_EQ(Copy_8u_C3P3(c3.data(), s3, planes, s1, roi), PRIM_OK);
      std::vector<cv::Mat> want;
      cv::split(m3, want);
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(
            cv::norm(want[k], cv::Mat(g.height, g.width, CV_8UC1, planes[k], s1), cv::NORM_INF), 0);
      }
      std::vector<uint8_t> joined(c3.size(), 0);
      ASSERT_EQ(Copy_8u_P3C3(planes, s1, joined.data(), s3, roi), PRIM_OK);
      EXPECT_EQ(cv::norm(m3, cv::Mat(g.height, g.width, CV_8UC3, joined.data(), s3), cv::NORM_INF),
                0);
    }
  }
}

// A plane into one channel in every vector form the processor runs, on
// widths around the vector blocks, padded and packed (walked as one row):
// the channel's bytes take the plane's, every other byte keeps its value,
// including the three after the last pixel's channel byte.
TEST(LayoutCopies, PlaneToChannelInEveryFormTouchesOnlyTheChannel) {
  for (int form = 0; form < prim::detail::FormCount(); ++form)
    for (int pad : {0, 7})
      for (int width : {1, 3, 15, 16, 17, 33, 64, 100}) {
        SCOPED_TRACE(testing::Message() << "form " << form << " pad " << pad << " width " << width);
        const int height = 3, s1 = width + pad, s4 = 4 * width + pad;
        const auto plane = Pattern(static_cast<size_t>(s1) * height, 9);
        // Three spare bytes past the last row mean that a store of a whole four-byte pixel from
        // the shifted pointer stays inside the buffer, where the comparison catches it.
        auto image = Pattern(static_cast<size_t>(s4) * height + 3, 4);
        auto want = image;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) want[y * s4 + 4 * x + 1] = plane[y * s1 + x];
        prim::detail::LimitForms(prim::detail::Form(form));
        const int32_t status =
            CopyPlaneToChannel_8u_C1C4(plane.data(), s1, image.data() + 1, s4, {width, height});
        // The limit is lifted before the ASSERT, because a failing ASSERT returns at once and
        // would leave later tests running under the reduced form.
        prim::detail::LimitForms(prim::detail::Form::kAvx512);
        ASSERT_EQ(status, PRIM_OK);
        EXPECT_EQ(image, want);
      }
}

TEST(LayoutCopies, NegativeStepsWalkRowsUpward) {
  const int w = 3, h = 4;
  auto c4 = Pattern(4 * w * h);
  std::vector<uint8_t> up(w * h), down(w * h);
  // down is the top-down copy of channel 1, the reference for the upward walk.
  ASSERT_EQ(CopyChannelToPlane_8u_C4C1(c4.data() + 1, 4 * w, down.data(), w, {w, h}), PRIM_OK);
  // Pointers at the last rows and negative steps: the rows come out flipped
  // on one side only when the steps differ in sign, here on both sides
  // alike, so the result matches the top-down copy.
  ASSERT_EQ(CopyChannelToPlane_8u_C4C1(c4.data() + 4 * w * (h - 1) + 1, -4 * w,
                                       up.data() + w * (h - 1), -w, {w, h}),
            PRIM_OK);
  EXPECT_EQ(up, down);
}

TEST(LayoutConversions, BytesToFloatsAndBackMatchOpenCv) {
  for (const Geometry &g : kGeometries) {
    // sf is in bytes, four per float, padding included.
    const int s1 = g.width + g.pad, sf = 4 * g.width + 4 * g.pad;
    auto bytes = Pattern(static_cast<size_t>(s1) * g.height);
    std::vector<float> floats(static_cast<size_t>(sf / 4) * g.height, -1.0f);
    ASSERT_EQ(Convert_8u32f_C1(bytes.data(), s1, floats.data(), sf, {g.width, g.height}), PRIM_OK);
    cv::Mat want;
    cv::Mat(g.height, g.width, CV_8UC1, bytes.data(), s1).convertTo(want, CV_32F);
    // got views the float buffer at its byte step; after the floats are rescaled in place it also
    // serves as the source for OpenCV's conversion back.
    cv::Mat got(g.height, g.width, CV_32F, floats.data(), sf);
    EXPECT_EQ(cv::norm(want, got, cv::NORM_INF), 0);
    // Bytes 0 to 255 map into -40.25 to 309.1, which gives values below 0, above 255 and with
    // fractions.
    for (float &f : floats) f = f * 1.37f - 40.25f;  // out of range and fractions
    std::vector<uint8_t> back(bytes.size(), 0);
    ASSERT_EQ(Convert_32f8u_C1(floats.data(), sf, back.data(), s1, {g.width, g.height},
                               PRIM_ROUND_NEAREST_EVEN),
              PRIM_OK);
    cv::Mat want8;
    got.convertTo(want8, CV_8U);  // saturating, ties to even
    EXPECT_EQ(cv::norm(want8, cv::Mat(g.height, g.width, CV_8UC1, back.data(), s1), cv::NORM_INF),
              0);
  }
}

TEST(LayoutConversions, RoundingModesOnTiesAndLimits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v;
    uint8_t zero, even, away;
  };
  // Mode 0 truncates toward zero (254.99 to 254), mode 1 sends ties to even (2.5 to 2) and mode 2
  // sends ties away (2.5 to 3); NaN and negatives give 0 in every mode.
  const Case cases[] = {
      {300.0f, 255, 255, 255}, {-3.0f, 0, 0, 0}, {nan, 0, 0, 0},           {inf, 255, 255, 255},
      {-inf, 0, 0, 0},         {-0.0f, 0, 0, 0}, {254.99f, 254, 255, 255}, {0.5f, 0, 0, 1},
      {1.5f, 1, 2, 2},         {2.5f, 2, 2, 3},  {254.5f, 254, 254, 255},  {0.49999997f, 0, 0, 1},
      {255.0f, 255, 255, 255}, {3.25f, 3, 3, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.v);
    // Modes 7 and -1, outside the three above, must round as mode 2 does.
    for (auto [mode, want] :
         {std::pair{0, c.zero}, {1, c.even}, {2, c.away}, {7, c.away}, {-1, c.away}}) {
      uint8_t out = 99;
      // A source step of 4 is one float and a destination step of 1 is one byte.
      ASSERT_EQ(Convert_32f8u_C1(&c.v, 4, &out, 1, {1, 1}, mode), PRIM_OK);
      EXPECT_EQ(out, want) << "mode " << mode;
    }
  }
}

TEST(LayoutReorder, OrdersPermuteRepeatAndKeep) {
  struct Case {
    int32_t order[3];
    uint8_t want[3];
  };
  // Output channel k takes input channel order[k]: with {1, 2, 0} the pixel 10, 20, 30 becomes 20,
  // 30, 10, and an index may repeat.
  const Case cases[] = {{{2, 1, 0}, {30, 20, 10}},
                        {{1, 2, 0}, {20, 30, 10}},
                        {{0, 0, 0}, {10, 10, 10}},
                        {{0, 1, 2}, {10, 20, 30}}};
  for (const Case &c : cases) {
    // Padded rows (step 8 for 2 pixels) and packed rows both work.
    for (int32_t step : {6, 8}) {
      std::vector<uint8_t> img(2 * step, 0);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
          for (int k = 0; k < 3; ++k)
            img[y * step + 3 * x + k] = static_cast<uint8_t>(10 * (k + 1));
      // Only the first 6 bytes of each row are pixels; with step 8 the last two are padding.
      ASSERT_EQ(ReorderChannels_8u_C3I(img.data(), step, {2, 2}, c.order), PRIM_OK);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
          for (int k = 0; k < 3; ++k) EXPECT_EQ(img[y * step + 3 * x + k], c.want[k]);
        for (int p = 6; p < step; ++p) EXPECT_EQ(img[y * step + p], 0);  // padding kept
      }
    }
  }
}

}  // namespace
