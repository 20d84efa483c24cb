// The resize and the rotation against plain statements of their arithmetic.
// Resize: each output value built on its own, the horizontal sums of every
// row it reads in tap order from zero, then those weighed down the column
// from zero and rounded. Rotation: each output pixel's bilinear sample.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "rotate_forms.h"
#include "test_images.h"

using namespace vsktest;

namespace {

// The taps of output pixel i of an axis scaled from n to m pixels.
struct Taps {
  int32_t first = 0;
  std::vector<double> weights;
};

Taps TapsOf(int32_t i, int32_t n, int32_t m) {
  Taps t;
  if (m < n) {  // area: overlap of [j, j + 1) with [i n/m, (i + 1) n/m), over n/m
    const double scale = static_cast<double>(n) / m;
    const double lo = static_cast<double>(i) * n / m, hi = static_cast<double>(i + 1) * n / m;
    t.first = static_cast<int32_t>(std::floor(lo));
    const int32_t end = std::min<int32_t>(static_cast<int32_t>(std::ceil(hi)), n);
    const int32_t most = static_cast<int32_t>(std::ceil(scale)) + 1;
    for (int32_t j = t.first; j < end && j - t.first < most; ++j)
      t.weights.push_back((std::min<double>(hi, j + 1) - std::max<double>(lo, j)) / scale);
  } else {  // linear between the centres around (i + 0.5) n/m - 0.5
    const double x = std::clamp((i + 0.5) * n / m - 0.5, 0.0, static_cast<double>(n - 1));
    t.first = std::min<int32_t>(static_cast<int32_t>(x), n - 1);
    const double f = x - t.first;
    t.weights = {1.0 - f};
    if (t.first + 1 < n) t.weights.push_back(f);
  }
  return t;
}

uint8_t Round(double v) { return !(v > 0.0) ? 0 : v >= 254.5 ? 255 : static_cast<uint8_t>(v + 0.5); }

std::vector<uint8_t> PlainResize(const std::vector<uint8_t> &src, int32_t w, int32_t h, int32_t bpp,
                                 int32_t ow, int32_t oh) {
  std::vector<uint8_t> out(static_cast<size_t>(ow) * oh * bpp);
  for (int32_t y = 0; y < oh; ++y) {
    const Taps ty = TapsOf(y, h, oh);
    for (int32_t x = 0; x < ow; ++x) {
      const Taps tx = TapsOf(x, w, ow);
      for (int32_t c = 0; c < bpp; ++c) {
        double column = 0.0;
        for (size_t k = 0; k < ty.weights.size(); ++k) {
          double row = 0.0;
          for (size_t l = 0; l < tx.weights.size(); ++l)
            row += tx.weights[l] * src[((ty.first + k) * w + tx.first + l) * bpp + c];
          column += ty.weights[k] * row;
        }
        out[(static_cast<size_t>(y) * ow + x) * bpp + c] = Round(column);
      }
    }
  }
  return out;
}

}  // namespace

TEST(Resize, EveryModeAndScaleMatchesThePlainArithmetic) {
  struct Case {
    int32_t w, h, ow, oh;
  };
  // Shrinking by less than two, by two to three and by more (every tap
  // count), growing, equal, and mixed axes; odd sizes throughout.
  const Case cases[] = {{64, 48, 45, 34}, {61, 37, 30, 18}, {53, 41, 14, 9}, {33, 29, 50, 44},
                        {17, 13, 17, 13}, {40, 31, 71, 12}, {29, 50, 9, 77},  {7, 5, 1, 1}};
  std::mt19937 random(7);
  for (VSK_IMAGEMODE mode : {VSK_MODE_GREY8, VSK_MODE_RGB24, VSK_MODE_RGBA32}) {
    const int32_t bpp = BytesPerPixel(mode);
    for (const Case &c : cases) {
      std::vector<uint8_t> pixels(static_cast<size_t>(c.w) * c.h * bpp);
      for (uint8_t &p : pixels) p = static_cast<uint8_t>(random() % 256 < 32 ? 255 * (random() % 2) : random());
      Handle image(MakeImage(c.w, c.h, mode, pixels));
      Handle resized(MakeEmpty());
      const double fx = (c.ow - 0.25) / c.w, fy = (c.oh - 0.25) / c.h;  // sides round to ow x oh
      ASSERT_EQ(VSK_ResizeImageXY(image.get(), fx, fy, resized.get()), VSK_OK);
      ASSERT_EQ(SizeOf(resized.get()), (Size{c.ow, c.oh}));
      EXPECT_EQ(Pixels(resized.get(), mode), PlainResize(pixels, c.w, c.h, bpp, c.ow, c.oh))
          << c.w << "x" << c.h << " to " << c.ow << "x" << c.oh << ", " << bpp << " bytes a pixel";
    }
  }
}

namespace {

// The rotation's plain statement: output pixel q is the bilinear sample at
// c + R^-1 (q - c), clamped to the pixel centres, each channel on its own.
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
      const int32_t x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
      const double fx = sx - x0, fy = sy - y0;
      for (int32_t c = 0; c < bpp; ++c) {
        auto at = [&](int32_t px, int32_t py) { return src[(static_cast<size_t>(py) * w + px) * bpp + c]; };
        const double top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
        const double bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
        out[(static_cast<size_t>(y) * w + x) * bpp + c] = Round(top + (bottom - top) * fy);
      }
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
  // pixel pair), and the narrowest images.
  const Case cases[] = {{37, 29, 3.0, 18.0, 14.0}, {40, 31, -7.5, 10.3, 20.9}, {23, 41, 90.0, 11.0, 20.0},
                        {33, 17, 181.0, 0.0, 0.0}, {16, 16, 0.0, 7.5, 7.5},    {25, 19, 30.0, -40.0, 60.0},
                        {1, 1, 45.0, 0.0, 0.0},    {9, 7, 0.0, 4.0, 3.0},      {17, 5, 180.0, 8.0, 2.0},
                        {15, 6, -2.0, 14.0, 5.0},  {8, 3, 1.0, 7.9, 2.9},      {2, 2, 10.0, 0.5, 0.5},
                        {2, 9, 250.0, 1.0, 8.0},   {1, 9, 20.0, 0.0, 4.0},     {70, 4, 2.0, 80.0, -5.0}};
  std::mt19937 random(11);
  const auto widest = static_cast<int>(vsk::ProcessorRotateForm());
  for (VSK_IMAGEMODE mode : {VSK_MODE_GREY8, VSK_MODE_RGB24, VSK_MODE_RGBA32}) {
    const int32_t bpp = BytesPerPixel(mode);
    for (const Case &c : cases) {
      std::vector<uint8_t> pixels(static_cast<size_t>(c.w) * c.h * bpp);
      for (uint8_t &p : pixels) p = static_cast<uint8_t>(random());
      const std::vector<uint8_t> plain = PlainRotate(pixels, c.w, c.h, bpp, c.degrees, c.cx, c.cy);
      const auto where = [&] {
        return testing::Message() << c.w << "x" << c.h << " by " << c.degrees << " about (" << c.cx << ", "
                                  << c.cy << "), " << bpp << " bytes a pixel";
      };
      Handle image(MakeImage(c.w, c.h, mode, pixels));
      Handle turned(MakeEmpty());
      ASSERT_EQ(VSK_RotateImageCenter(image.get(), c.degrees, c.cx, c.cy, turned.get()), VSK_OK);
      EXPECT_EQ(Pixels(turned.get(), mode), plain) << where();
      // Each form this processor runs, on an image whose buffer ends with
      // its last pixel, so that a read past it shows under the sanitizer.
      vsk::Image src = vsk::MakeImage(c.w, c.h, mode);
      src.pixels = pixels;
      src.pixels.shrink_to_fit();
      for (int form = 0; form <= widest; ++form)
        EXPECT_EQ(vsk::RotateWith(static_cast<vsk::RotateForm>(form), src, c.degrees, c.cx, c.cy).pixels, plain)
            << where() << ", form " << form;
    }
  }
}
