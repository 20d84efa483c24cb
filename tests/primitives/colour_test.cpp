#include "primitives/colour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "lab_plain.h"

namespace {

using Pixel = std::vector<uint8_t>;

Pixel Convert(int32_t (*fn)(const uint8_t *, int32_t, uint8_t *, int32_t, TSizei), Pixel in) {
  Pixel out(3, 0);
  EXPECT_EQ(fn(in.data(), 3, out.data(), 3, {1, 1}), PRIM_OK);
  return out;
}

TEST(Colour, StatusTables) {
  uint8_t px[6] = {};
  EXPECT_EQ(LabToBGR_8u_C3(nullptr, 3, px, 3, {0, 0}),
            PRIM_NULL_POINTER);  // null before size
  EXPECT_EQ(BGRToLab_8u_C3(px, 3, nullptr, 3, {1, 1}), PRIM_NULL_POINTER);
  EXPECT_EQ(BGRToLab_8u_C3(px, 3, px + 3, 3, {1, 0}), PRIM_BAD_SIZE);
  // The Lab entries take any step; the gamma entries refuse a step below 1.
  EXPECT_EQ(LabToBGR_8u_C3(px, 0, px + 3, -7, {1, 1}), PRIM_OK);
  EXPECT_EQ(GammaForward_8u_C3I(nullptr, 0, {0, 0}), PRIM_NULL_POINTER);
  EXPECT_EQ(GammaForward_8u_C3I(px, 0, {0, 1}), PRIM_BAD_SIZE);
  EXPECT_EQ(GammaForward_8u_C3I(px, 0, {1, 1}), PRIM_BAD_STEP);
  EXPECT_EQ(GammaInverse_8u_C3I(px, -3, {1, 1}), PRIM_BAD_STEP);
}

TEST(Colour, WorkedConversions) {
  const struct {
    bool toLab;
    Pixel in, out;
  } cases[] = {
      {false, {255, 128, 128}, {255, 255, 255}},
      {false, {0, 128, 128}, {1, 1, 1}},  // no linear segment: 0.67 rounds to 1
      {true, {255, 255, 255}, {255, 128, 128}},
      {true, {0, 0, 0}, {0, 128, 128}},
      {true, {0, 0, 255}, {136, 208, 195}},  // pure red in B, G, R order
  };
  for (const auto &c : cases)
    EXPECT_EQ(Convert(c.toLab ? BGRToLab_8u_C3 : LabToBGR_8u_C3, c.in), c.out);
}

TEST(Colour, GammaTablesFollowTheTransferCurve) {
  auto forward = [](double x) { return x < 0.018 ? 4.5 * x : 1.099 * std::pow(x, 0.45) - 0.099; };
  auto inverse = [](double x) {
    return x < 0.081 ? x / 4.5 : std::pow((x + 0.099) / 1.099, 1 / 0.45);
  };
  std::vector<uint8_t> fwd(256 * 3), inv(256 * 3);
  for (int i = 0; i < 256 * 3; ++i) fwd[i] = inv[i] = uint8_t(i / 3);
  ASSERT_EQ(GammaForward_8u_C3I(fwd.data(), 256 * 3, {256, 1}), PRIM_OK);
  ASSERT_EQ(GammaInverse_8u_C3I(inv.data(), 256 * 3, {256, 1}), PRIM_OK);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(fwd[i * 3 + c], std::nearbyint(255 * forward(i / 255.0))) << i;
      EXPECT_EQ(inv[i * 3 + c], std::nearbyint(255 * inverse(i / 255.0))) << i;
    }
  // The published ends of both tables and the one tie (entry 1: 4.5 -> 4).
  EXPECT_EQ((Pixel{fwd[0], fwd[3], fwd[6], fwd[9], fwd[12], fwd[15]}),
            (Pixel{0, 4, 9, 14, 18, 23}));
  EXPECT_EQ((Pixel{fwd[253 * 3], fwd[254 * 3], fwd[255 * 3]}), (Pixel{254, 255, 255}));
  EXPECT_EQ((Pixel{inv[0], inv[3], inv[6], inv[9], inv[12], inv[15], inv[18], inv[21]}),
            (Pixel{0, 0, 0, 1, 1, 1, 1, 2}));
  EXPECT_EQ((Pixel{inv[252 * 3], inv[253 * 3], inv[254 * 3], inv[255 * 3]}),
            (Pixel{249, 251, 253, 255}));
}

// The conversion to B, G, R takes its per-byte divisions from tables; it
// must match the plain single-precision formula bit for bit.
TEST(Colour, LabToBgrMatchesThePlainFormula) {
  auto plain = [](uint8_t L, uint8_t A, uint8_t B) {
    const uint8_t in[3] = {L, A, B};
    Pixel p(3);
    lab_plain::LabToBgr(in, p.data());
    return p;
  };
  std::vector<uint8_t> lab(256 * 256 * 3), bgr(lab.size());
  for (int b = 0; b < 256; b += 5) {
    for (int i = 0; i < 256 * 256; ++i)
      lab[i * 3] = uint8_t(i), lab[i * 3 + 1] = uint8_t(i >> 8), lab[i * 3 + 2] = uint8_t(b);
    ASSERT_EQ(LabToBGR_8u_C3(lab.data(), 256 * 3, bgr.data(), 256 * 3, {256, 256}), PRIM_OK);
    for (int i = 0; i < 256 * 256; ++i)
      ASSERT_EQ(Pixel(bgr.begin() + i * 3, bgr.begin() + i * 3 + 3),
                plain(uint8_t(i), uint8_t(i >> 8), uint8_t(b)))
          << i << " " << b;
  }
}

// OpenCV's linear-light conversions as an independent peer. Its 8-bit paths
// use fixed-point tables and a linear segment near black, so agreement is
// within a stated tolerance: 2 levels to Lab, and 2 levels back from Lab for
// colours away from black (L >= 20).
TEST(Colour, AgreesWithOpenCvOnLinearLight) {
  cv::Mat bgr(16, 16 * 16, CV_8UC3);
  for (int i = 0; i < bgr.rows * bgr.cols; ++i)
    bgr.at<cv::Vec3b>(i / bgr.cols, i % bgr.cols) =
        cv::Vec3b(uint8_t(i * 7 % 256), uint8_t(i * 13 % 256), uint8_t(i * 29 % 256));
  cv::Mat ours(bgr.size(), CV_8UC3), peer;
  ASSERT_EQ(BGRToLab_8u_C3(bgr.data, int32_t(bgr.step), ours.data, int32_t(ours.step),
                           {bgr.cols, bgr.rows}),
            PRIM_OK);
  cv::cvtColor(bgr, peer, cv::COLOR_LBGR2Lab);
  cv::Mat diff;
  cv::absdiff(ours, peer, diff);
  double maxDiff = 0;
  cv::minMaxLoc(diff.reshape(1), nullptr, &maxDiff);
  EXPECT_LE(maxDiff, 2.0);

  cv::Mat lab(1, 236 * 9, CV_8UC3);
  for (int i = 0; i < lab.cols; ++i)
    lab.at<cv::Vec3b>(0, i) = cv::Vec3b(uint8_t(20 + i / 9), uint8_t(108 + (i % 3) * 20),
                                        uint8_t(108 + (i / 3 % 3) * 20));
  cv::Mat back(lab.size(), CV_8UC3), peerBack;
  ASSERT_EQ(
      LabToBGR_8u_C3(lab.data, int32_t(lab.step), back.data, int32_t(back.step), {lab.cols, 1}),
      PRIM_OK);
  cv::cvtColor(lab, peerBack, cv::COLOR_Lab2LBGR);
  cv::absdiff(back, peerBack, diff);
  cv::minMaxLoc(diff.reshape(1), nullptr, &maxDiff);
  EXPECT_LE(maxDiff, 2.0);
}

}  // namespace
