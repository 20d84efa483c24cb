// B, G, R to Lab against its plain per-pixel form on every one of the 2^24
// colours: the fast cube root must give the same bytes as pow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "primitives/colour.h"

namespace {

float PlainCurve(float t) {
  if (t > 0.008856f)
    return static_cast<float>(
        std::pow(static_cast<double>(t), 0.3333333432674408));
  return 7.787f * t + 0.13793103f;
}

void PlainBgrToLab(const uint8_t* s, uint8_t* d) {
  const float b = s[0], g = s[1], r = s[2];
  const float X = ((0.180423f * b + 0.35758f * g) + 0.412453f * r) / 242.366f;
  const float Y = ((0.072169f * b + 0.71516f * g) + 0.212671f * r) / 255.0f;
  const float Z = ((0.950227f * b + 0.119193f * g) + 0.019334f * r) / 277.632f;
  const float hx = PlainCurve(X), hy = PlainCurve(Y), hz = PlainCurve(Z);
  const float L = Y > 0.008856f ? 116.0f * hy - 16.0f : 903.3f * Y;
  d[0] = static_cast<uint8_t>(static_cast<int32_t>(L * 255.0f / 100.0f + 0.5f));
  d[1] =
      static_cast<uint8_t>(static_cast<int32_t>((hx - hy) * 500.0f + 128.5f));
  d[2] =
      static_cast<uint8_t>(static_cast<int32_t>((hy - hz) * 200.0f + 128.5f));
}

// One 256 x 256 image per red level (blue along x, green along y), with
// padded rows whose padding must stay untouched.
TEST(LabReference, EveryColourMatchesThePlainForm) {
  constexpr int kSide = 256, kStep = 3 * kSide + 5;
  std::vector<uint8_t> bgr(kStep * kSide), lab(kStep * kSide), want(3);
  size_t mismatches = 0;
  for (int red = 0; red < 256; ++red) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        uint8_t* p = &bgr[y * kStep + 3 * x];
        p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(red);
      }
    }
    std::fill(lab.begin(), lab.end(), 0xA5);
    ASSERT_EQ(
        BGRToLab_8u_C3(bgr.data(), kStep, lab.data(), kStep, {kSide, kSide}),
        PRIM_OK);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        PlainBgrToLab(&bgr[y * kStep + 3 * x], want.data());
        for (int c = 0; c < 3; ++c)
          mismatches += lab[y * kStep + 3 * x + c] != want[c];
      }
      for (int k = 3 * kSide; k < kStep; ++k)
        mismatches += lab[y * kStep + k] != 0xA5;
    }
  }
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
