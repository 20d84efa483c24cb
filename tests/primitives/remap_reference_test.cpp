// Linear remap of four-channel pixels against the plain per-channel form:
// the carried integer part, the last column and row interpolated from the
// one before with fraction 1, the blend in double, rounded half up. Each
// kernel form the processor runs is held to it bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "primitives/remap.h"
#include "remap/remap_kernels.h"

namespace {

void Cell(float v, int32_t last, int32_t &index, double &frac) {
  index = static_cast<int32_t>(static_cast<double>(v) + 1e-7);
  if (index >= last) {
    index = last - 1;
    frac = 1.0;
  } else {
    frac = static_cast<double>(v - static_cast<float>(index));
  }
}

uint8_t PlainLinear(const std::vector<uint8_t> &src, int32_t W, int32_t H, float x, float y,
                    int c) {
  int32_t ix, iy;
  double fx, fy;
  Cell(x, W - 1, ix, fx);
  Cell(y, H - 1, iy, fy);
  auto at = [&](int32_t i, int32_t j) {
    return static_cast<double>(src[(size_t(j) * W + i) * 4 + c]);
  };
  const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
  const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
  const double v = ((bottom - top) * fy + 0.5) + top;
  return static_cast<uint8_t>(static_cast<int32_t>(v));
}

// Points all over the image, on and just below whole and half pixels, on
// the last column and row; odd destination widths and padded rows.
TEST(RemapReference, LinearC4MatchesThePlainForm) {
  const int32_t W = 29, H = 17;
  std::mt19937 rng(5);
  std::vector<uint8_t> src(size_t(W) * H * 4);
  for (auto &b : src) b = uint8_t(rng());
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
  std::uniform_real_distribution<float> ux(0.0f, float(W - 1)), uy(0.0f, float(H - 1));
  auto pick = [&](float limit, std::uniform_real_distribution<float> &u) {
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
    ASSERT_EQ(Remap_8u_C4(src.data(), {W, H}, W * 4, &roi, mx.data(), w * 4, my.data(), w * 4,
                          dst.data(), dstStep, {w, h}, PRIM_INTERP_LINEAR),
              PRIM_OK);
    for (int32_t j = 0; j < h; ++j) {
      for (int32_t i = 0; i < w; ++i) {
        const float x = mx[size_t(j) * w + i], y = my[size_t(j) * w + i];
        for (int c = 0; c < 4; ++c)
          ASSERT_EQ(dst[size_t(j) * dstStep + i * 4 + c], PlainLinear(src, W, H, x, y, c))
              << x << "," << y << " channel " << c;
      }
      for (int k = 0; k < pad; ++k) ASSERT_EQ(dst[size_t(j) * dstStep + w * 4 + k], 0xA5);
    }
  }
}

// Every form of the linear C4 kernel, called directly, with the whole image
// and with a region smaller than it: points inside, on and just beyond each
// bound, NaNs, fractions a hair above 0 and below 1 or exactly one half
// (where the carry decides the rounding), widths that leave every
// tail length, a destination whose refused pixels and row padding must keep
// their bytes.
TEST(RemapReference, EveryLinearC4FormMatchesThePlainForm) {
  using prim::remap::LinearC4Form;
  const int32_t W = 37, H = 23, srcStep = W * 4 + 5;
  std::mt19937 rng(11);
  std::vector<uint8_t> src(size_t(srcStep) * H);
  for (auto &b : src) b = uint8_t(rng());
  std::vector<uint8_t> packed(size_t(W) * H * 4);
  for (int32_t j = 0; j < H; ++j)
    for (int32_t i = 0; i < W * 4; ++i)
      packed[size_t(j) * W * 4 + i] = src[size_t(j) * srcStep + i];
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // v and its two float neighbours, for each v.
  auto around = [&](std::initializer_list<float> values) {
    std::vector<float> out{nan};
    for (float v : values)
      for (float n : {v, std::nextafter(v, -1e9f), std::nextafter(v, 1e9f)}) out.push_back(n);
    return out;
  };
  std::uniform_real_distribution<float> ux(-1.0f, float(W)), uy(-1.0f, float(H)), hair(0.0f, 1e-6f);
  auto pick = [&](const std::vector<float> &special, std::uniform_real_distribution<float> &u) {
    const uint32_t k = rng() % 8;
    if (k < 2) return special[rng() % special.size()];
    const float v = u(rng);
    if (k == 2) return std::floor(v) + hair(rng);         // fraction near 0
    if (k == 3) return std::floor(v) + 1.0f - hair(rng);  // fraction near 1
    if (k == 4) return std::floor(v) + 0.5f;              // blends that land on halves
    return v;
  };
  const TRecti regions[] = {{0, 0, W, H}, {2, 1, 32, H - 1}};
  for (LinearC4Form form : {LinearC4Form::kPlain, LinearC4Form::kAvx2, LinearC4Form::kAvx512}) {
    const prim::remap::Kernel kernel = prim::remap::LinearC4Kernel(form);
    if (!kernel) continue;  // not offered by this processor
    for (const TRecti &r : regions) {
      const int32_t xMin = r.x, xMax = r.x + r.width - 1;
      const int32_t yMin = r.y, yMax = r.y + r.height - 1;
      const std::vector<float> specialX =
          around({float(xMin), float(xMax), float(W - 1), 1.0f, 7.0f});
      const std::vector<float> specialY = around({float(yMin), float(yMax), 1.0f, 9.0f});
      for (int32_t w = 1; w <= 41; w += (w < 18 ? 1 : 23)) {
        const int32_t h = 24, pad = 7, dstStep = w * 4 + pad;
        std::vector<float> mx(size_t(w) * h), my(mx.size());
        for (size_t i = 0; i < mx.size(); ++i) {
          mx[i] = pick(specialX, ux);
          my[i] = pick(specialY, uy);
        }
        std::vector<uint8_t> dst(size_t(dstStep) * h, 0xA5);
        kernel(src.data(), srcStep, dst.data(), dstStep, mx.data(), w * 4, my.data(), w * 4, w, h,
               xMin, yMin, xMax, yMax, W - 1, H - 1);
        for (int32_t j = 0; j < h; ++j) {
          for (int32_t i = 0; i < w; ++i) {
            const float x = mx[size_t(j) * w + i], y = my[size_t(j) * w + i];
            const bool accepted =
                x >= float(xMin) && x <= float(xMax) && y >= float(yMin) && y <= float(yMax);
            for (int c = 0; c < 4; ++c)
              ASSERT_EQ(dst[size_t(j) * dstStep + i * 4 + c],
                        accepted ? PlainLinear(packed, W, H, x, y, c) : 0xA5)
                  << "form " << int(form) << " region x " << xMin << " width " << w << " at " << x
                  << "," << y << " channel " << c;
          }
          for (int k = 0; k < pad; ++k) ASSERT_EQ(dst[size_t(j) * dstStep + w * 4 + k], 0xA5);
        }
      }
    }
  }
}

}  // namespace
