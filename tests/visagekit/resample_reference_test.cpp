// The resize and the rotation against plain statements of their arithmetic,
// and their plans. Resize: each output value built on its own from the axis
// plans' weights, the horizontal sums of every row it reads in tap order,
// then those weighed down the column and rounded. Rotation: each output
// pixel's 4 x 4 cubic sample. Both also give the same bytes on any number
// of threads.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "geometry.h"
#include "resample_forms.h"
#include "rotate_forms.h"
#include "test_images.h"

using namespace vsktest;
using vsk::Filter;

namespace {

uint8_t Round(double v) {
  return !(v > 0.0) ? 0 : v >= 254.5 ? 255 : static_cast<uint8_t>(v + 0.5);
}

// Four-byte pixels are weighed by alpha: a tap gives its colour times a /
// 255, its alpha, and 255 (the alpha of an opaque tap). Those five sums
// become straight colour and alpha: the colour times the fourth sum over
// the alpha sum, or 0 where the alpha sum is under one half.
int32_t SumCount(int32_t bpp) { return bpp == 4 ? 5 : bpp; }

double TapSum(const uint8_t *pixel, int32_t bpp, int32_t s) {
  if (bpp < 4 || s == 3) return pixel[s];
  return s == 4 ? 255.0 : pixel[s] * (pixel[3] * (1.0 / 255.0));
}

void RoundPixel(const double *sums, int32_t bpp, uint8_t *out) {
  const double scale = bpp < 4 ? 1.0 : sums[3] >= 0.5 ? sums[4] / sums[3] : 0.0;
  for (int32_t c = 0; c < bpp; ++c) out[c] = Round(c < 3 && bpp == 4 ? sums[c] * scale : sums[c]);
}

std::vector<uint8_t> PlainResize(const std::vector<uint8_t> &src, int32_t w, int32_t h, int32_t bpp,
                                 int32_t ow, int32_t oh, const vsk::ResizeFilters &filters) {
  const vsk::AxisPlan px = vsk::PlanAxis(w, ow, filters), py = vsk::PlanAxis(h, oh, filters);
  std::vector<uint8_t> out(static_cast<size_t>(ow) * oh * bpp);
  for (int32_t y = 0; y < oh; ++y)
    for (int32_t x = 0; x < ow; ++x) {
      double sums[5];
      for (int32_t s = 0; s < SumCount(bpp); ++s) {
        double column = 0.0;
        for (int32_t k = 0; k < vsk::TapCount(py, y, h); ++k) {
          double row = 0.0;
          for (int32_t l = 0; l < vsk::TapCount(px, x, w); ++l) {
            const uint8_t *tap = &src[((py.first[y] + k) * w + px.first[x] + l) * bpp];
            const double term = px.WeightsOf(x)[l] * TapSum(tap, bpp, s);
            row = l == 0 ? term : row + term;
          }
          column = k == 0 ? py.WeightsOf(y)[k] * row : column + py.WeightsOf(y)[k] * row;
        }
        sums[s] = column;
      }
      RoundPixel(sums, bpp, &out[(static_cast<size_t>(y) * ow + x) * bpp]);
    }
  return out;
}

std::vector<uint8_t> RandomPixels(size_t count, std::mt19937 &random) {
  std::vector<uint8_t> pixels(count);
  // Runs of 0 and 255 among random values, so the cubics overshoot both ends.
  for (uint8_t &p : pixels)
    p = static_cast<uint8_t>(random() % 256 < 32 ? 255 * (random() % 2) : random());
  return pixels;
}

const vsk::ResizeFilters kFilterSets[] = {
    {}, {Filter::kTriangle, Filter::kArea}, {Filter::kLanczos3, Filter::kLanczos3}};

}  // namespace

TEST(ResizePlan, WeightsSumToOneAndTapsStayInside) {
  const std::pair<int32_t, int32_t> axes[] = {{1, 5},   {2, 9},   {3, 1},   {7, 1},     {64, 45},
                                              {61, 30}, {53, 14}, {33, 50}, {256, 300}, {1000, 37}};
  for (const vsk::ResizeFilters &filters : kFilterSets)
    for (const auto &axis : axes) {
      const int32_t n = axis.first, m = axis.second;
      const vsk::AxisPlan plan = vsk::PlanAxis(n, m, filters);
      ASSERT_EQ(plan.first.size(), static_cast<size_t>(m));
      ASSERT_EQ(plan.weights.size(), static_cast<size_t>(m) * plan.taps);
      for (int32_t i = 0; i < m; ++i) {
        const auto where = [&] {
          return testing::Message() << n << " to " << m << ", output " << i;
        };
        EXPECT_GE(plan.first[i], 0) << where();
        EXPECT_GE(vsk::TapCount(plan, i, n), 1) << where();
        if (i > 0) {
          EXPECT_GE(plan.first[i], plan.first[i - 1]) << where();
        }
        double sum = 0.0;
        for (int32_t k = 0; k < vsk::TapCount(plan, i, n); ++k) sum += plan.WeightsOf(i)[k];
        EXPECT_NEAR(sum, 1.0, 1e-12) << where();
      }
    }
}

TEST(ResizePlan, EqualAxisCopiesAndFiltersAreSymmetric) {
  const vsk::AxisPlan copy = vsk::PlanAxis(9, 9, {});
  EXPECT_EQ(copy.taps, 1);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(copy.first[i], i);
  // Growing 4 to 8 and shrinking 8 to 4: output i and output m - 1 - i
  // mirror each other away from the edges.
  for (const auto &[n, m] : {std::pair{4, 8}, std::pair{40, 20}}) {
    const vsk::AxisPlan plan = vsk::PlanAxis(n, m, {});
    const int32_t i = m / 2 - 1, j = m - 1 - i;
    for (int32_t k = 0; k < plan.taps; ++k)
      EXPECT_NEAR(plan.WeightsOf(i)[k], plan.WeightsOf(j)[plan.taps - 1 - k], 1e-15)
          << n << " to " << m;
  }
}

TEST(Resize, EveryModeAndScaleMatchesThePlainArithmetic) {
  struct Case {
    int32_t w, h, ow, oh;
  };
  // Shrinking by less than two, by two to three and by more (every tap
  // count), growing, equal, and mixed axes; odd sizes throughout; axes
  // shorter than the filters.
  const Case cases[] = {{64, 48, 45, 34}, {61, 37, 30, 18}, {53, 41, 14, 9}, {33, 29, 50, 44},
                        {17, 13, 17, 13}, {40, 31, 71, 12}, {29, 50, 9, 77}, {7, 5, 1, 1},
                        {2, 3, 9, 7},     {1, 1, 4, 3},     {3, 2, 1, 5}};
  std::mt19937 random(7);
  const auto widest = static_cast<int>(vsk::ProcessorForm());
  for (const vsk::ResizeFilters &filters : kFilterSets)
    for (VSK_IMAGEMODE mode : {VSK_MODE_GREY8, VSK_MODE_RGB24, VSK_MODE_RGBA32}) {
      const int32_t bpp = BytesPerPixel(mode);
      for (const Case &c : cases) {
        vsk::Image src = vsk::MakeImage(c.w, c.h, mode);
        src.pixels = RandomPixels(src.pixels.size(), random);
        const std::vector<uint8_t> plain =
            PlainResize(src.pixels, c.w, c.h, bpp, c.ow, c.oh, filters);
        // Each form this processor runs.
        for (int form = 0; form <= widest; ++form)
          EXPECT_EQ(vsk::ResizeWith(static_cast<vsk::Form>(form), src, c.ow, c.oh, filters).pixels,
                    plain)
              << c.w << "x" << c.h << " to " << c.ow << "x" << c.oh << ", " << bpp
              << " bytes a pixel, filters " << static_cast<int>(filters.grow) << "/"
              << static_cast<int>(filters.shrink) << ", form " << form;
      }
      // The export takes the library's filters.
      const Case &c = cases[0];
      std::vector<uint8_t> pixels = RandomPixels(static_cast<size_t>(c.w) * c.h * bpp, random);
      Handle image(MakeImage(c.w, c.h, mode, pixels));
      Handle resized(MakeEmpty());
      const double fx = (c.ow - 0.25) / c.w, fy = (c.oh - 0.25) / c.h;  // sides round to ow x oh
      ASSERT_EQ(VSK_ResizeImageXY(image.get(), fx, fy, resized.get()), VSK_OK);
      EXPECT_EQ(Pixels(resized.get(), mode), PlainResize(pixels, c.w, c.h, bpp, c.ow, c.oh, {}));
    }
}

namespace {

// The rotation's plain statement: output pixel q is the cubic sample at
// c + R^-1 (q - c), clamped to the pixel centres, each sum on its own:
// four rows weighed along x, then down y, taps past an edge on the edge.
std::vector<uint8_t> PlainRotate(const std::vector<uint8_t> &src, int32_t w, int32_t h, int32_t bpp,
                                 double degrees, double cx, double cy) {
  std::vector<uint8_t> out(src.size());
  const double radians = degrees * std::numbers::pi / 180.0;
  const double cosA = std::cos(radians), sinA = std::sin(radians);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double sx = std::clamp(dx * cosA + dy * sinA + cx, 0.0, w - 1.0);
      const double sy = std::clamp(-dx * sinA + dy * cosA + cy, 0.0, h - 1.0);
      const int32_t x0 = static_cast<int32_t>(sx), y0 = static_cast<int32_t>(sy);
      double wx[4], wy[4];
      vsk::CubicWeights(sx - x0, vsk::CubicA(vsk::kRotateFilter), wx);
      vsk::CubicWeights(sy - y0, vsk::CubicA(vsk::kRotateFilter), wy);
      double sums[5];
      for (int32_t s = 0; s < SumCount(bpp); ++s) {
        auto at = [&](int32_t px, int32_t py) {
          return TapSum(
              &src[(static_cast<size_t>(std::clamp(py, 0, h - 1)) * w + std::clamp(px, 0, w - 1)) *
                   bpp],
              bpp, s);
        };
        double v = 0.0;
        for (int32_t r = 0; r < 4; ++r) {
          double row = wx[0] * at(x0 - 1, y0 + r - 1);
          for (int32_t k = 1; k < 4; ++k) row = row + wx[k] * at(x0 + k - 1, y0 + r - 1);
          v = r == 0 ? wy[0] * row : v + wy[r] * row;
        }
        sums[s] = v;
      }
      RoundPixel(sums, bpp, &out[(static_cast<size_t>(y) * w + x) * bpp]);
    }
  }
  return out;
}

}  // namespace

TEST(Rotate, EveryModeAndAngleMatchesThePlainArithmetic) {
  struct Case {
    int32_t w, h;
    double degrees, cx, cy;
  };
  // Small and large turns, centres inside, on an edge and outside (so whole
  // rows sample the replicated border), odd sizes. Then widths around the
  // eight-pixel step (tails of 1 to 7 pixels), the identity and the half
  // turn (which sample the last column and row, and the buffer's last
  // pixel), and the narrowest images. Last, pictures wide enough for whole
  // steps of pixels whose taps all lie inside, read a row of taps at a time
  // where a form does so.
  const Case cases[] = {
      {37, 29, 3.0, 18.0, 14.0}, {40, 31, -7.5, 10.3, 20.9}, {23, 41, 90.0, 11.0, 20.0},
      {33, 17, 181.0, 0.0, 0.0}, {16, 16, 0.0, 7.5, 7.5},    {25, 19, 30.0, -40.0, 60.0},
      {1, 1, 45.0, 0.0, 0.0},    {9, 7, 0.0, 4.0, 3.0},      {17, 5, 180.0, 8.0, 2.0},
      {15, 6, -2.0, 14.0, 5.0},  {8, 3, 1.0, 7.9, 2.9},      {2, 2, 10.0, 0.5, 0.5},
      {2, 9, 250.0, 1.0, 8.0},   {1, 9, 20.0, 0.0, 4.0},     {70, 4, 2.0, 80.0, -5.0},
      {3, 1, 5.0, 1.0, 0.0},     {61, 45, 3.0, 30.0, 22.0},  {64, 40, -12.0, 31.5, 19.5}};
  std::mt19937 random(11);
  const auto widest = static_cast<int>(vsk::ProcessorForm());
  for (VSK_IMAGEMODE mode : {VSK_MODE_GREY8, VSK_MODE_RGB24, VSK_MODE_RGBA32}) {
    const int32_t bpp = BytesPerPixel(mode);
    for (const Case &c : cases) {
      const std::vector<uint8_t> pixels =
          RandomPixels(static_cast<size_t>(c.w) * c.h * bpp, random);
      const std::vector<uint8_t> plain = PlainRotate(pixels, c.w, c.h, bpp, c.degrees, c.cx, c.cy);
      const auto where = [&] {
        return testing::Message() << c.w << "x" << c.h << " by " << c.degrees << " about (" << c.cx
                                  << ", " << c.cy << "), " << bpp << " bytes a pixel";
      };
      Handle image(MakeImage(c.w, c.h, mode, pixels));
      Handle turned(MakeEmpty());
      ASSERT_EQ(VSK_RotateImageCenter(image.get(), c.degrees, c.cx, c.cy, turned.get()), VSK_OK);
      EXPECT_EQ(Pixels(turned.get(), mode), plain) << where();
      // Each form this processor runs, and the measuring form with the
      // rotation's filter, on an image whose buffer ends with its last
      // pixel, so that a read past it shows under the sanitizer.
      vsk::Image src = vsk::MakeImage(c.w, c.h, mode);
      src.pixels = pixels;
      src.pixels.shrink_to_fit();
      for (int form = 0; form <= widest; ++form)
        EXPECT_EQ(vsk::RotateWith(static_cast<vsk::Form>(form), src, c.degrees, c.cx, c.cy).pixels,
                  plain)
            << where() << ", form " << form;
      EXPECT_EQ(vsk::RotateFiltered(vsk::kRotateFilter, src, c.degrees, c.cx, c.cy).pixels, plain)
          << where();
    }
  }
}

TEST(Resample, BytesDoNotDependOnTheNumberOfThreads) {
  std::mt19937 random(5);
  vsk::Image src = vsk::MakeImage(517, 301, VSK_MODE_RGBA32);
  src.pixels = RandomPixels(src.pixels.size(), random);
  const int threads = omp_get_max_threads();
  std::vector<std::vector<uint8_t>> results[2];
  for (int run = 0; run < 2; ++run) {
    omp_set_num_threads(run == 0 ? 1 : 5);
    for (const auto &[w, h] : {std::pair{700, 420}, std::pair{390, 250}})
      results[run].push_back(vsk::Resize(src, w, h).pixels);
    results[run].push_back(vsk::Rotate(src, 7.0, 250.0, 140.0).pixels);
  }
  omp_set_num_threads(threads);
  for (size_t i = 0; i < results[0].size(); ++i)
    EXPECT_EQ(results[0][i], results[1][i]) << "result " << i;
}

TEST(Resample, TransparentPixelsLendNoColour) {
  // One colour, opaque left of a slanted hard edge and transparent right of
  // it; the transparent pixels black in one picture and of random colours
  // in the other. Growing, shrinking (by more than two too, beyond the
  // eight taps of one vertical pass) and turning must give the same bytes
  // for both, keep the colour wherever the result is at least a quarter
  // opaque, and give colour 0 where it is transparent.
  constexpr int32_t kWidth = 26, kHeight = 22;
  const uint8_t colour[3] = {200, 160, 120};
  std::mt19937 random(3);
  vsk::Image black = vsk::MakeImage(kWidth, kHeight, VSK_MODE_RGBA32);
  vsk::Image coloured = black;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      uint8_t *b = &black.pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
      uint8_t *c = &coloured.pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
      if (2 * x + y < 34) {
        std::copy(colour, colour + 3, b);
        std::copy(colour, colour + 3, c);
        b[3] = c[3] = 255;
      } else {
        for (int32_t k = 0; k < 3; ++k) c[k] = static_cast<uint8_t>(random());
      }
    }
  const std::pair<const char *, vsk::Image (*)(const vsk::Image &)> steps[] = {
      {"grown", [](const vsk::Image &p) { return vsk::Resize(p, 41, 35); }},
      {"shrunk", [](const vsk::Image &p) { return vsk::Resize(p, 17, 15); }},
      {"shrunk by 3.7", [](const vsk::Image &p) { return vsk::Resize(p, 7, 6); }},
      {"turned", [](const vsk::Image &p) { return vsk::Rotate(p, 17.0, 12.5, 10.0); }}};
  for (const auto &[name, step] : steps) {
    const vsk::Image result = step(black);
    EXPECT_EQ(step(coloured).pixels, result.pixels) << name;
    for (size_t i = 0; i < result.pixels.size(); i += 4) {
      const uint8_t *p = &result.pixels[i];
      for (int32_t c = 0; c < 3; ++c) {
        if (p[3] >= 64) {
          EXPECT_NEAR(p[c], colour[c], 1) << name << ", pixel " << i / 4;
        }
        if (p[3] == 0) {
          EXPECT_EQ(p[c], 0) << name << ", pixel " << i / 4;
        }
      }
    }
  }
}
