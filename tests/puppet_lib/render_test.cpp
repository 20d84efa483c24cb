// The renderer: the blend formula, the placement constants and the layer
// rules, with the real libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "puppet_lib/puppet_lib.h"
#include "render/compose.h"
#include "test_support.h"

namespace puppet {
namespace {

using puppet_test::MakeImage;
using puppet_test::Pixels;
using puppet_test::Sample;
using TRgba = std::array<uint8_t, 4>;

// Each case gives dst, src and the bytes BlendOver must produce, with results truncated. For
// example, 200 at alpha 128 over opaque black gives 200·128/255 = 100.4 → 100, and blue 1 gives 0.
// Alpha 100 over alpha 100 gives 100 + 100·155/255 = 160.8 → 160.
TEST(BlendOver, FloatFormulaTable) {
  struct Case {
    TRgba dst, src, result;
  } cases[] = {
      {{10, 20, 30, 255}, {100, 150, 200, 255}, {100, 150, 200, 255}},  // opaque source
      {{255, 255, 255, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}},           // both alphas 0
      {{0, 0, 0, 255}, {200, 100, 1, 128}, {100, 50, 0, 255}},
      {{255, 255, 255, 0}, {100, 50, 7, 128}, {100, 50, 7, 128}},
      {{255, 255, 255, 0}, {255, 255, 255, 1}, {254, 254, 254, 1}},  // truncation in float
      {{200, 100, 50, 100}, {10, 20, 30, 100}, {81, 50, 37, 160}},
      {{37, 91, 250, 3}, {0, 0, 0, 0}, {37, 91, 249, 3}},  // d da / da below d
      {{17, 33, 99, 51}, {0, 0, 0, 0}, {17, 33, 99, 51}},
  };
  for (const Case &c : cases) {
    TRgba dst = c.dst;
    BlendOver(dst.data(), c.src.data());
    // The printed alpha pair differs between all eight cases, so it names the failing one.
    EXPECT_EQ(dst, c.result) << int(c.dst[3]) << " " << int(c.src[3]);
  }
}

// Source alphas cover both ends, 0 and 255, and values between, each against every destination
// alpha and value.
TEST(BlendOver, ShortFormsGiveThePlainFormulasBytes) {
  for (int sa : {0, 255, 1, 128, 254}) {
    for (int da = 0; da < 256; ++da) {
      for (int d = 0; d < 256; ++d) {
        for (int s : {0, 77, 255}) {
          // The channels are derived from s and d so the three colour channels differ; for
          // example, s 77 gives 77, 178, 25.
          const TRgba src = {uint8_t(s), uint8_t(255 - s), uint8_t(s / 3), uint8_t(sa)};
          TRgba plain = {uint8_t(d), uint8_t(255 - d), uint8_t(d / 2), uint8_t(da)};
          TRgba fast = plain;
          BlendOver(plain.data(), src.data());
          BlendOverFast(fast.data(), src.data());
          // ASSERT stops at the first mismatch instead of reporting it again across the whole
          // loop.
          ASSERT_EQ(fast, plain) << "sa " << sa << " da " << da << " d " << d << " s " << s;
        }
      }
    }
  }
}

TEST(ComposeSpan, GivesThePlainFormulasBytesOverRunsOfEveryKind) {
  // Runs of opaque, clear and part-covering sources over opaque, clear and
  // part-covered pixels, of lengths that put block edges anywhere in a run.
  std::mt19937 random(3);
  // Each run of 1 to 20 pixels shares one of these alphas, so a span holds stretches of one kind.
  const uint8_t alphas[] = {255, 0, 1, 128, 254};
  for (int trial = 0; trial < 200; ++trial) {
    // The seed 3 is fixed, so every run draws the same 200 spans of 1 to 70 pixels.
    const int64_t n = 1 + random() % 70;
    std::vector<uint8_t> src(4 * n), dst(4 * n);
    for (std::vector<uint8_t> *pixels : {&src, &dst}) {
      for (int64_t j = 0; j < n;) {
        const uint8_t alpha = alphas[random() % 5];
        // The run's end is clipped to n and j carries on into the next run, so runs tile the span
        // with no gap.
        for (int64_t end = std::min<int64_t>(n, j + 1 + random() % 20); j < end; ++j) {
          for (int c = 0; c < 3; ++c) (*pixels)[4 * j + c] = static_cast<uint8_t>(random());
          (*pixels)[4 * j + 3] = alpha;
        }
      }
    }
    std::vector<uint8_t> plain = dst;
    // The reference blends pixel by pixel on a copy taken before ComposeSpan writes dst.
    for (int64_t j = 0; j < n; ++j) BlendOver(plain.data() + 4 * j, src.data() + 4 * j);
    ComposeSpan(dst.data(), src.data(), n);
    ASSERT_EQ(dst, plain) << "trial " << trial;
  }
}

TEST(PlaceAvatar, ConstantsAndOrderOfOperations) {
  struct Case {
    float x, y, scale;
    float k, bx, by;
    int32_t px, py;
  } cases[] = {
      {256.0f, 256.0f, 100.0f, 0.4335487186908722f, 144.91244506835938f, 148.92794799804688f, 145,
       149},
      {320.3f, 240.7f, 75.0f, 0.32516154646873474f, 236.98431396484375f, 160.39596557617188f, 237,
       161},
  };
  for (const Case &c : cases) {
    // EXPECT_EQ on floats demands every bit of k, bx and by, which pins the order of the
    // arithmetic.
    const TPlacement p = PlaceAvatar(c.x, c.y, c.scale, 512);
    EXPECT_EQ(p.k, c.k);
    // k is 221.97694 / 512 times scale / 100, in that order; scale 100 gives 0.43354872.
    EXPECT_EQ(p.k, 221.97694f / 512.0f * (c.scale / 100.0f));
    EXPECT_EQ(p.bx, c.bx);
    EXPECT_EQ(p.by, c.by);
    // In both cases px and py are bx and by raised to the next whole number: 144.91 → 145, 148.93
    // → 149, 236.98 → 237, 160.40 → 161.
    EXPECT_EQ(p.px, c.px);
    EXPECT_EQ(p.py, c.py);
  }
  // Positions far outside the output, or no number at all, stay defined.
  EXPECT_EQ(PlaceAvatar(1e20f, -1e20f, 100.0f, 512).px, 1 << 30);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN in the position or in the scale gives 0, while the huge position above saturates at 1 <<
  // 30.
  EXPECT_EQ(PlaceAvatar(nan, nan, 100.0f, 512).px, 0);
  EXPECT_EQ(PlaceAvatar(10.0f, 10.0f, nan, 512).py, 0);
}

// Each test gets a fresh output image and an empty image to pass as a layer, and both are freed in
// TearDown; the ASSERT in SetUp stops a test whose sample avatar did not build.
class Renderer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(Sample().avatar, 0);
    VSK_CreateEmptyImage(&out_);
    VSK_CreateEmptyImage(&empty_);
  }
  void TearDown() override {
    VSK_FreeImage(out_);
    VSK_FreeImage(empty_);
  }
  // The avatar at (x, y), 100 %, over the given layers into a w x h output.
  std::vector<uint8_t> Render(float x, float y, int32_t w, int32_t h, VSK_IMAGEHANDLE back,
                              VSK_IMAGEHANDLE front, bool transparent) {
    // Scale is fixed at 100, and the output must come back at exactly w x h.
    EXPECT_EQ(VSK_RenderAvatar(Sample().avatar, x, y, 100.0f, back, front, out_, w, h, transparent),
              0);
    EXPECT_EQ(puppet_test::Width(out_), w);
    EXPECT_EQ(puppet_test::Height(out_), h);
    return Pixels(out_);
  }
  // Reads pixel (x, y) from tightly packed RGBA rows of width w.
  static TRgba At(const std::vector<uint8_t> &pixels, int32_t w, int32_t x, int32_t y) {
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }

  VSK_IMAGEHANDLE out_ = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE empty_ = VSK_NO_IMAGE;
};

TEST_F(Renderer, WhiteGroundAndTheAvatarAroundItsPosition) {
  // With an empty bottom layer, no top layer and transparency on, the ground is white with alpha
  // 0, while the avatar's centre is opaque.
  const std::vector<uint8_t> clear = Render(160, 120, 320, 240, empty_, VSK_NO_IMAGE, true);
  EXPECT_EQ(At(clear, 320, 0, 0), (TRgba{255, 255, 255, 0}));
  EXPECT_EQ(At(clear, 320, 160, 120)[3], 255);
  // With transparency off, the same ground is opaque white.
  const std::vector<uint8_t> opaque = Render(160, 120, 320, 240, empty_, empty_, false);
  EXPECT_EQ(At(opaque, 320, 319, 239), (TRgba{255, 255, 255, 255}));
  // Every covered pixel lies within the placed, scaled rendering.
  const TPlacement place = PlaceAvatar(160, 120, 100, 512);
  // side is the 512-pixel rendering scaled by k, plus 1 so a partly covered last column and row
  // count: 512 · 0.43355 + 1 = 222.98 → 222.
  const int32_t side = static_cast<int32_t>(512 * place.k + 1);
  for (int32_t y = 0; y < 240; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      if (At(clear, 320, x, y)[3] == 0) continue;
      ASSERT_TRUE(x >= place.px && x < place.px + side && y >= place.py && y < place.py + side)
          << x << "," << y;
    }
  }
}

TEST_F(Renderer, WholePixelMovesShiftTheResultExactly) {
  // Every position keeps the fractions .25 and .5, so a one-pixel move keeps the sub-pixel phase
  // and the output must shift exactly.
  const std::vector<uint8_t> base = Render(100.25f, 90.5f, 200, 180, empty_, empty_, true);
  const std::vector<uint8_t> right = Render(101.25f, 90.5f, 200, 180, empty_, empty_, true);
  const std::vector<uint8_t> down = Render(100.25f, 91.5f, 200, 180, empty_, empty_, true);
  // The last row and column are skipped, since there the shifted images hold pixels that came in
  // from outside.
  for (int32_t y = 0; y + 1 < 180; ++y) {
    for (int32_t x = 0; x + 1 < 200; ++x) {
      ASSERT_EQ(At(right, 200, x + 1, y), At(base, 200, x, y)) << x << "," << y;
      ASSERT_EQ(At(down, 200, x, y + 1), At(base, 200, x, y)) << x << "," << y;
    }
  }
}

TEST_F(Renderer, SmallBackgroundRepeatsItsEdgesAndForegroundCovers) {
  // A 2 x 2 background of four reds, 10 to 40, stretched to 6 x 5: each output corner keeps the
  // matching corner's colour.
  const VSK_IMAGEHANDLE back = MakeImage(
      2, 2, {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255}, VSK_MODE_RGBA32);
  // The avatar far off the output: only the layers show.
  const std::vector<uint8_t> pixels = Render(-5000, -5000, 6, 5, back, VSK_NO_IMAGE, true);
  EXPECT_EQ(At(pixels, 6, 0, 0), (TRgba{10, 0, 0, 255}));
  EXPECT_EQ(At(pixels, 6, 5, 0), (TRgba{20, 0, 0, 255}));
  EXPECT_EQ(At(pixels, 6, 0, 4), (TRgba{30, 0, 0, 255}));
  EXPECT_EQ(At(pixels, 6, 5, 4), (TRgba{40, 0, 0, 255}));

  const VSK_IMAGEHANDLE front = MakeImage(64, 64, {1, 2, 3, 255});
  // An opaque top layer hides the avatar and the background, so the output equals the top layer
  // byte for byte.
  const std::vector<uint8_t> covered = Render(32, 32, 64, 64, back, front, false);
  EXPECT_EQ(covered, Pixels(front));
  VSK_FreeImage(back);
  VSK_FreeImage(front);
}

TEST_F(Renderer, FailuresLeaveTheOutputAlone) {
  const VSK_IMAGEHANDLE out = MakeImage(3, 3, {9, 9, 9, 9});
  // 40000 x 2 fails though its area is small, so one side alone is bounded, and 20000 x 20000
  // fails as well.
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-4, -4}, {40000, 2}, {20000, 20000}}) {
    EXPECT_EQ(VSK_RenderAvatar(Sample().avatar, 0, 0, 100, empty_, empty_, out, w, h, false), -1)
        << w << "x" << h;
  }
  // A handle of -3 gives SCULPT_ERR_BAD_HANDLE rather than -1.
  EXPECT_EQ(VSK_RenderAvatar(-3, 0, 0, 100, empty_, empty_, out, 10, 10, false),
            SCULPT_ERR_BAD_HANDLE);
  // A position or size that is no number draws nothing (it would reach a
  // float-to-int conversion).
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (auto [x, y, size] : {std::tuple{nan, 0.0f, 100.0f},
                            {0.0f, nan, 100.0f},
                            {0.0f, 0.0f, nan},
                            {inf, 0.0f, 100.0f},
                            {0.0f, 0.0f, inf}}) {
    EXPECT_EQ(VSK_RenderAvatar(Sample().avatar, x, y, size, empty_, empty_, out, 10, 10, false), -1)
        << x << " " << y << " " << size;
  }
  // The output still holds nine pixels of 9 after every failed call, so no failure resized it or
  // wrote to it.
  EXPECT_EQ(Pixels(out), std::vector<uint8_t>(36, 9));
  VSK_FreeImage(out);
}

}  // namespace
}  // namespace puppet
