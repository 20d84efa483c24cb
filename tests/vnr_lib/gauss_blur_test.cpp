// The blur operations: kernel sizes, flat pictures and the per-plane rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gauss_blur.h"

namespace vnr {
namespace {

TEST(GaussKernelSize, EightSigmaLimitedAndOdd) {
  const std::pair<float, int32_t> cases[] = {{0.2f, 3},    {2.0f, 17}, {30.0f, 241}, {100.0f, 511},
                                             {0.5f, 5},    {1.0f, 9},  {0.0f, 3},    {-4.0f, 3},
                                             {1e30f, 511}, {NAN, 3}};
  for (auto [sigma, k] : cases) EXPECT_EQ(GaussKernelSize(sigma), k) << sigma;
}

TEST(GaussBlur, KeepsAFlatPictureAndSmoothsAStep) {
  const int w = 12, h = 7;
  std::vector<uint8_t> flat(3 * w * h, 77), out(3 * w * h, 0);
  GaussBlurImageC3(flat.data(), out.data(), w, h, 2.0f);
  EXPECT_EQ(out, flat);
  // A step in channel 1 only: the channels blur apart, each like its plane.
  std::vector<uint8_t> step(3 * w * h, 10), plane(w * h), planeOut(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) step[3 * (y * w + x) + 1] = 200, plane[y * w + x] = 200;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) plane[y * w + x] = 10;
  GaussBlurImageC3(step.data(), out.data(), w, h, 1.5f);
  GaussBlurPlane8u(plane.data(), planeOut.data(), w, h, 1.5f);
  for (int i = 0; i < w * h; ++i) {
    EXPECT_EQ(out[3 * i], 10);
    EXPECT_EQ(out[3 * i + 1], planeOut[i]);
  }
  EXPECT_GT(planeOut[w / 2 - 1], 10);
  EXPECT_LT(planeOut[w / 2], 200);
  // In place gives the same as into a second buffer.
  GaussBlurImageC3(step.data(), step.data(), w, h, 1.5f);
  EXPECT_EQ(step, out);
}

}  // namespace
}  // namespace vnr
