// Linear remap of four-channel pixels against the plain per-channel form:
// the carried integer part, the last column and row interpolated from the
// one before with fraction 1, the blend in double, rounded half up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "primitives/remap.h"

namespace {

void Cell(float v, int32_t last, int32_t& index, double& frac) {
  index = static_cast<int32_t>(static_cast<double>(v) + 1e-7);
  if (index >= last) {
    index = last - 1;
    frac = 1.0;
  } else {
    frac = static_cast<double>(v - static_cast<float>(index));
  }
}

uint8_t PlainLinear(const std::vector<uint8_t>& src, int32_t W, int32_t H,
                    float x, float y, int c) {
  int32_t ix, iy;
  double fx, fy;
  Cell(x, W - 1, ix, fx);
  Cell(y, H - 1, iy, fy);
  auto at = [&](int32_t i, int32_t j) {
    return static_cast<double>(src[(size_t(j) * W + i) * 4 + c]);
  };
  const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
  const double bottom =
      at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
  const double v = ((bottom - top) * fy + 0.5) + top;
  return static_cast<uint8_t>(static_cast<int32_t>(v));
}

// Points all over the image, on and just below whole and half pixels, on
// the last column and row; odd destination widths and padded rows.
TEST(RemapReference, LinearC4MatchesThePlainForm) {
  const int32_t W = 29, H = 17;
  std::mt19937 rng(5);
  std::vector<uint8_t> src(size_t(W) * H * 4);
  for (auto& b : src) b = uint8_t(rng());
  const float special[] = {0.0f,
                           0.5f,
                           1.0f,
                           std::nextafter(1.0f, 0.0f),
                           std::nextafter(3.0f, 0.0f),
                           7.5f,
                           std::nextafter(7.5f, 8.0f),
                           float(H - 1),
                           std::nextafter(float(H - 1), 0.0f),
                           float(W - 1),
                           std::nextafter(float(W - 1), 0.0f)};
  std::uniform_real_distribution<float> ux(0.0f, float(W - 1)),
      uy(0.0f, float(H - 1));
  auto pick = [&](float limit, std::uniform_real_distribution<float>& u) {
    const uint32_t k = rng() % 16;
    const float v = k < std::size(special) ? special[k] : u(rng);
    return v <= limit ? v : limit;
  };
  for (int32_t w : {1, 5, 33}) {
    const int32_t h = 7, pad = 3, dstStep = w * 4 + pad;
    std::vector<float> mx(size_t(w) * h), my(mx.size());
    for (size_t i = 0; i < mx.size(); ++i) {
      mx[i] = pick(float(W - 1), ux);
      my[i] = pick(float(H - 1), uy);
    }
    std::vector<uint8_t> dst(size_t(dstStep) * h, 0xA5);
    const TRecti roi{0, 0, W, H};
    ASSERT_EQ(Remap_8u_C4(src.data(), {W, H}, W * 4, &roi, mx.data(), w * 4,
                          my.data(), w * 4, dst.data(), dstStep, {w, h},
                          PRIM_INTERP_LINEAR),
              PRIM_OK);
    for (int32_t j = 0; j < h; ++j) {
      for (int32_t i = 0; i < w; ++i) {
        const float x = mx[size_t(j) * w + i], y = my[size_t(j) * w + i];
        for (int c = 0; c < 4; ++c)
          ASSERT_EQ(dst[size_t(j) * dstStep + i * 4 + c],
                    PlainLinear(src, W, H, x, y, c))
              << x << "," << y << " channel " << c;
      }
      for (int k = 0; k < pad; ++k)
        ASSERT_EQ(dst[size_t(j) * dstStep + w * 4 + k], 0xA5);
    }
  }
}

}  // namespace
