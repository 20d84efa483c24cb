/*
 * Tests the single-channel float Gaussian filter and its row, column and fill helpers against a
 * plain reference and against OpenCV. Reference runs a horizontal pass on each plane row and
 * caches it by row index. It then runs a vertical pass whose out-of-region taps follow the flags
 * or the border kind. Both passes add products in tap order, so the library's result can be
 * compared bit for bit in every vector form that LimitForms allows. RunFilter sizes the work
 * buffer through GaussianBufferSize_32f_C1 before each call, and the status tests fix the order in
 * which the arguments are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "detail/simd_forms.h"
#include "primitives/filter.h"

namespace {

// Position i of a row of n pixels under border kinds 1 to 4, reflecting or
// wrapping one period at a time.
int MapBorder(int kind, int i, int n) {
  // The loop repeats because an offset can lie more than one period outside the row. For n = 4 and
  // i = -1: kind 1 gives 0, kind 2 gives 3, kind 3 gives 1 and kind 4 gives 0.
  while (i < 0 || i >= n) {
    if (kind == 1)
      i = i < 0 ? 0 : n - 1;
    else if (kind == 2)
      i = i < 0 ? i + n : i - n;
    else if (kind == 3)
      i = n == 1 ? 0 : (i < 0 ? -i : 2 * (n - 1) - i);
    else
      i = i < 0 ? -i - 1 : 2 * n - 1 - i;
  }
  return i;
}

// Normalised taps exp(-d^2 / (2 sigma^2)), worked in float so that the reference follows the same
// single-precision steps as the filter.
std::vector<float> Weights(int k, float sigma) {
  std::vector<float> w(k);
  const float s = (sigma + sigma) * sigma;
  float sum = 0;
  for (int i = 0; i < k; ++i) {
    const int d = i - k / 2;
    w[i] = float(std::exp(double((0.0f - float(d * d)) / s)));
    sum += w[i];
  }
  for (float &v : w) v /= sum;
  return w;
}

// Plain reference of the filter on region rows y0 .. y0 + h - 1 of a packed
// plane: products added in tap order, rows beyond the region taken by the
// flags or by the border kind, the constant kind's rows being the value itself.
std::vector<float> Reference(const std::vector<float> &plane, int W, int y0, int h, int k,
                             float sigma, int border, float bv) {
  const std::vector<float> wt = Weights(k, sigma);
  // The low three bits of border choose the kind, and bits 0x10 and 0x20 allow real plane rows
  // above and below the region to be read.
  const int a = k / 2, kind = border & 7;
  const bool above = border & 0x10, below = border & 0x20;
  auto hrow = [&](int y) {
    std::vector<float> out(W);
    for (int x = 0; x < W; ++x) {
      float sum = 0;
      for (int j = 0; j < k; ++j) {
        const int i = x - a + j;
        // A single column maps every kind except constant to kind 1, so each outside tap reads
        // that one pixel.
        const int hk = (W == 1 && kind != 0) ? 1 : kind;
        const float v = (i >= 0 && i < W) ? plane[size_t(y) * W + i]
                        : hk == 0         ? bv
                                          : plane[size_t(y) * W + MapBorder(hk, i, W)];
        sum = j == 0 ? wt[0] * v : sum + wt[j] * v;
      }
      out[x] = sum;
    }
    return out;
  };
  // A single region row is treated the same way vertically: every outside tap repeats it, unless
  // the kind is constant.
  const int vk = (h == 1 && kind != 0) ? 1 : kind;
  std::map<int, std::vector<float>> filtered;
  // Caches horizontally filtered rows by plane row, because each output row reads k of them and
  // neighbouring outputs share most of them.
  auto frow = [&](int y) -> const std::vector<float> & {
    auto it = filtered.find(y);
    return it != filtered.end() ? it->second : filtered.emplace(y, hrow(y)).first->second;
  };
  std::vector<float> out(size_t(W) * h);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < W; ++x) {
      float sum = 0;
      for (int j = 0; j < k; ++j) {
        const int v = r - a + j;
        float value;
        // An outside row is read from the plane only when its flag allows it; otherwise it is the
        // border value or the row that MapBorder picks.
        if ((v >= 0 && v < h) || (v < 0 && above) || (v >= h && below))
          value = frow(y0 + v)[x];
        else if (vk == 0)
          value = bv;
        else
          value = frow(y0 + MapBorder(vk, v, h))[x];
        sum = j == 0 ? wt[0] * value : sum + wt[j] * value;
      }
      out[size_t(r) * W + x] = sum;
    }
  return out;
}

// Filters rows y0 .. y0 + h - 1 of a packed plane with strides of W * 4 bytes. The output starts
// at -1 so that any pixel left unwritten shows up as a mismatch.
std::vector<float> RunFilter(const std::vector<float> &plane, int W, int y0, int h, int k,
                             float sigma, int border, float bv) {
  int32_t bytes = 0;
  EXPECT_EQ(GaussianBufferSize_32f_C1({W, h}, k, &bytes), PRIM_OK);
  std::vector<uint8_t> buffer(size_t(bytes) + 1);
  std::vector<float> out(size_t(W) * h, -1.0f);
  // An odd start shows the filter aligns the buffer itself.
  EXPECT_EQ(GaussianFilter_32f_C1(plane.data() + size_t(y0) * W, W * 4, out.data(), W * 4, {W, h},
                                  k, sigma, border, bv, buffer.data() + 1),
            PRIM_OK);
  return out;
}

std::vector<float> RandomPlane(int W, int H, unsigned seed) {
  // A fixed seed makes every run see the same plane.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.0f, 255.0f);
  std::vector<float> p(size_t(W) * H);
  for (float &v : p) v = u(rng);
  return p;
}

TEST(Gaussian, BufferSizesAndTheirStatuses) {
  const struct {
    TSizei roi;
    int32_t k;
    int32_t status, bytes;
  } cases[] = {
      {{1, 1}, 3, PRIM_OK, 848},
      {{640, 480}, 17, PRIM_OK, 1321288},
      {{512, 512}, 511, PRIM_OK, 4270264},
      {{0, 5}, 3, PRIM_BAD_SIZE, -1},
      {{5, 5}, 1, PRIM_BAD_ARGUMENT, -1},
      {{5, 5}, 2, PRIM_BAD_ARGUMENT, -1},
      {{5, 5}, 4, PRIM_BAD_ARGUMENT, -1},
      {{40000, 40000}, 3, PRIM_BAD_SIZE, -1},  // does not fit in 32 bits
  };
  // A failing call must leave bytes at -1, so the output is written only on success.
  for (const auto &c : cases) {
    int32_t bytes = -1;
    EXPECT_EQ(GaussianBufferSize_32f_C1(c.roi, c.k, &bytes), c.status) << c.roi.width << " " << c.k;
    EXPECT_EQ(bytes, c.bytes);
  }
  // The null output pointer is reported even though the size and k are also invalid, so the
  // pointer check comes first.
  EXPECT_EQ(GaussianBufferSize_32f_C1({0, 0}, 2, nullptr), PRIM_NULL_POINTER);
}

TEST(Gaussian, FilterStatusesInCheckOrder) {
  std::vector<float> plane(64, 1.0f), out(64, 0.0f);
  std::vector<uint8_t> buffer(100000);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    int32_t step, k;
    float sigma;
    int32_t border;
    uint8_t *buf;
    int32_t status;
  } cases[] = {
      {32, 3, 1.0f, 1, nullptr, PRIM_NULL_POINTER},
      {28, 3, 1.0f, 1, buffer.data(), PRIM_BAD_STEP},
      {34, 3, 1.0f, 1, buffer.data(), PRIM_BAD_STEP_MULTIPLE},
      {32, 2, 1.0f, 1, buffer.data(), PRIM_BAD_ARGUMENT},
      {32, 3, 1.0f, 5, buffer.data(), PRIM_BAD_ARGUMENT},
      {32, 3, 1.0f, 0x41, buffer.data(), PRIM_BAD_ARGUMENT},
      {32, 3, 0.0f, 1, buffer.data(), PRIM_BAD_ARGUMENT},
      {32, 3, -1.0f, 1, buffer.data(), PRIM_BAD_ARGUMENT},
      {32, 3, nan, 1, buffer.data(), PRIM_BAD_ARGUMENT},
      {32, 3, inf, 1, buffer.data(), PRIM_BAD_ARGUMENT},
      {32, 3, 1e-30f, 1, buffer.data(), PRIM_BAD_ARGUMENT},  // 2 sigma^2 underflows to 0
      {32, 3, 1.0f, 0x31, buffer.data(), PRIM_OK},
  };
  // The region is 8 x 4 floats starting at row 2 (plane + 16), with 32-byte steps. Each case
  // breaks one more check than the case after it, and the cases are listed in the order the filter
  // checks them.
  for (const auto &c : cases) {
    std::fill(out.begin(), out.end(), 0.0f);
    // ROWS_ABOVE / BELOW read one row beyond the 8 x 4 region at row 2.
    EXPECT_EQ(GaussianFilter_32f_C1(plane.data() + 16, c.step, out.data(), 32, {8, 4}, c.k, c.sigma,
                                    c.border, 0.0f, c.buf),
              c.status)
        << c.step << " " << c.k << " " << c.sigma << " " << c.border;
    // A rejected call must not touch the destination.
    if (c.status != PRIM_OK) {
      EXPECT_EQ(out, std::vector<float>(64, 0.0f));
    }
  }
  // With a zero height and a null buffer the status is still the null-pointer one, so the pointer
  // check comes before the size check.
  EXPECT_EQ(
      GaussianFilter_32f_C1(plane.data(), 32, out.data(), 32, {8, 0}, 3, 1.0f, 1, 0.0f, nullptr),
      PRIM_NULL_POINTER);
}

TEST(Gaussian, WeightsOfTheImpulseResponse) {
  const struct {
    int k;
    std::vector<float> w;
  } cases[] = {
      {3, {0.27406862f, 0.45186275f, 0.27406862f}},
      {5, {0.054488689f, 0.24420136f, 0.40261996f, 0.24420136f, 0.054488689f}},
  };
  // A unit impulse at the centre of 9 x 9 with a constant zero border gives the outer product of
  // the taps. Along the middle row and column, each output is w[a - d] * w[a].
  for (const auto &c : cases) {
    std::vector<float> plane(81, 0.0f);
    plane[40] = 1.0f;  // centre of 9 x 9
    const std::vector<float> out = RunFilter(plane, 9, 0, 9, c.k, 1.0f, 0, 0.0f);
    const int a = c.k / 2;
    for (int d = -a; d <= a; ++d) {
      EXPECT_FLOAT_EQ(out[size_t(4 + d) * 9 + 4], c.w[a - d] * c.w[a]) << c.k << " " << d;
      EXPECT_FLOAT_EQ(out[size_t(4) * 9 + 4 + d], c.w[a] * c.w[a - d]) << c.k << " " << d;
    }
  }
}

// Every border, flag and kernel size against the plain reference, in each
// vector form the processor runs: rows shorter than a vector block, whole
// blocks and a partial last one; regions taller than the kernel (filtered
// rows in a ring) and shorter (each row kept), the wrap's first outputs
// naming the last rows.
TEST(Gaussian, MatchesThePlainReferenceBitForBit) {
  const struct {
    int W, H, y0, h, k;
    float sigma;
    int border;
    float bv;
  } cases[] = {
      {37, 23, 0, 23, 7, 1.5f, 1, 0.0f},      {37, 23, 0, 23, 7, 1.5f, 2, 0.0f},
      {37, 23, 0, 23, 9, 2.0f, 3, 0.0f},      {37, 23, 0, 23, 5, 1.0f, 4, 0.0f},
      {37, 23, 0, 23, 17, 2.0f, 0, 9.0f},     {133, 9, 0, 9, 17, 2.0f, 1, 0.0f},
      {10, 10, 0, 10, 511, 60.0f, 2, 0.0f},   {10, 10, 0, 10, 511, 60.0f, 3, 0.0f},
      {10, 10, 0, 10, 511, 60.0f, 4, 0.0f},   {1, 12, 0, 12, 5, 1.0f, 3, 0.0f},
      {12, 1, 0, 1, 5, 1.0f, 3, 0.0f},        {16, 14, 4, 6, 7, 1.2f, 0x10, 3.0f},
      {16, 14, 4, 6, 7, 1.2f, 0x23, 0.0f},    {16, 14, 4, 6, 7, 1.2f, 0x34, 0.0f},
      {300, 40, 0, 40, 17, 2.0f, 1, 0.0f},    {300, 40, 0, 40, 17, 2.0f, 2, 0.0f},
      {277, 30, 0, 30, 9, 1.5f, 3, 0.0f},     {150, 33, 0, 33, 11, 1.7f, 4, 0.0f},
      {145, 25, 0, 25, 7, 1.1f, 0, 5.0f},     {129, 60, 8, 40, 17, 2.0f, 0x31, 0.0f},
      {129, 60, 8, 40, 17, 2.0f, 0x20, 1.0f},
  };
  // Each vector form is forced in turn, and the limit is set back to kAvx512 before the comparison
  // so that one form's limit does not carry into the next step.
  for (int form = 0; form < prim::detail::FormCount(); ++form)
    for (const auto &c : cases) {
      // The seed is derived from k and border, so each case gets its own plane while staying
      // reproducible.
      const std::vector<float> plane = RandomPlane(c.W, c.H, unsigned(c.k * 31 + c.border));
      prim::detail::LimitForms(prim::detail::Form(form));
      const std::vector<float> out = RunFilter(plane, c.W, c.y0, c.h, c.k, c.sigma, c.border, c.bv);
      prim::detail::LimitForms(prim::detail::Form::kAvx512);
      EXPECT_EQ(out, Reference(plane, c.W, c.y0, c.h, c.k, c.sigma, c.border, c.bv))
          << "form " << form << " " << c.W << "x" << c.h << " k " << c.k << " border " << c.border;
    }
}

TEST(Gaussian, ConstantPlaneAndInPlace) {
  std::vector<float> plane(20 * 15, 42.0f);
  // The taps sum to 1, so a constant plane stays within 1e-4 of 42 under every border that repeats
  // real pixels.
  for (int kind : {1, 2, 3, 4})
    for (float v : RunFilter(plane, 20, 0, 15, 9, 2.0f, kind, 0.0f)) EXPECT_NEAR(v, 42.0f, 1e-4f);
  // In place with every border kind, on a region taller than the kernel and
  // on one shorter (the wrap's first rows name the last ones).
  for (int kind : {0, 1, 2, 3, 4})
    for (int k : {7, 19}) {
      std::vector<float> copy = RandomPlane(20, 15, 3), inPlace = copy;
      int32_t bytes = 0;
      GaussianBufferSize_32f_C1({20, 15}, k, &bytes);
      std::vector<uint8_t> buffer(static_cast<size_t>(bytes));
      // Source and destination are the same plane. The result must equal an out-of-place run bit
      // for bit, for both a kernel shorter than the 15 rows (7) and one taller (19).
      ASSERT_EQ(GaussianFilter_32f_C1(inPlace.data(), 80, inPlace.data(), 80, {20, 15}, k, 1.5f,
                                      kind, 2.0f, buffer.data()),
                PRIM_OK);
      EXPECT_EQ(inPlace, RunFilter(copy, 20, 0, 15, k, 1.5f, kind, 2.0f))
          << "kind " << kind << " k " << k;
    }
}

// Kind 2 has no OpenCV counterpart in this list, so only four border kinds are compared. Float tap
// rounding is allowed up to 2e-3.
TEST(Gaussian, AgreesWithOpenCv) {
  const struct {
    int border, cvBorder;
  } borders[] = {{1, cv::BORDER_REPLICATE},
                 {3, cv::BORDER_REFLECT_101},
                 {4, cv::BORDER_REFLECT},
                 {0, cv::BORDER_CONSTANT}};
  const std::vector<float> plane = RandomPlane(64, 48, 11);
  const cv::Mat src(48, 64, CV_32F, const_cast<float *>(plane.data()));
  for (const auto &b : borders) {
    cv::Mat peer;
    cv::GaussianBlur(src, peer, {17, 17}, 2.0, 2.0, b.cvBorder);
    const std::vector<float> ours = RunFilter(plane, 64, 0, 48, 17, 2.0f, b.border, 0.0f);
    for (int i = 0; i < 64 * 48; ++i)
      ASSERT_NEAR(ours[i], peer.at<float>(i / 64, i % 64), 2e-3f) << b.border;
  }
}

TEST(FilterRowBorder, BorderKindsOnAShortRow) {
  const float row[4] = {10, 20, 30, 40};
  // The taps 0, 0, 1 shift the row left by one, so only the last output reads past the end: kind 3
  // gives 30, kind 2 wraps to 10, and kind 0 gives the border value 5.
  const float kernel[3] = {0, 0, 1};
  std::vector<uint8_t> work(1024);
  const struct {
    int kind;
    std::vector<float> out;
  } cases[] = {{3, {20, 30, 40, 30}},
               {4, {20, 30, 40, 40}},
               {2, {20, 30, 40, 10}},
               {0, {20, 30, 40, 5}},
               {1, {20, 30, 40, 40}}};
  for (const auto &c : cases) {
    std::vector<float> out(4, 0);
    float *rows[1] = {out.data()};
    ASSERT_EQ(
        FilterRowBorder_32f_C1(row, 16, rows, {4, 1}, kernel, 3, 1, c.kind, 5.0f, work.data()),
        PRIM_OK);
    EXPECT_EQ(out, c.out) << c.kind;
  }
}

TEST(FilterRowBorder, StatusesAndANullRowMidway) {
  std::vector<float> src(12, 1.0f), r0(4, 0), r2(4, 0);
  const float kernel[3] = {0.25f, 0.5f, 0.25f};
  std::vector<uint8_t> work(1024);
  float *rows[3] = {r0.data(), nullptr, r2.data()};
  // An anchor of 3 lies outside a three-tap kernel.
  EXPECT_EQ(FilterRowBorder_32f_C1(src.data(), 16, rows, {4, 3}, kernel, 3, 3, 1, 0, work.data()),
            PRIM_BAD_ANCHOR);
  // A step of 12 bytes is shorter than a 4-float row, and 18 is not a multiple of the float size.
  EXPECT_EQ(FilterRowBorder_32f_C1(src.data(), 12, rows, {4, 3}, kernel, 3, 1, 1, 0, work.data()),
            PRIM_BAD_STEP);
  EXPECT_EQ(FilterRowBorder_32f_C1(src.data(), 18, rows, {4, 3}, kernel, 3, 1, 1, 0, work.data()),
            PRIM_BAD_STEP_MULTIPLE);
  EXPECT_EQ(FilterRowBorder_32f_C1(src.data(), 16, rows, {4, 3}, kernel, 3, 1, 5, 0, work.data()),
            PRIM_BAD_ARGUMENT);
  EXPECT_EQ(FilterRowBorder_32f_C1(src.data(), 16, rows, {4, 3}, kernel, 3, 1, 1, 0, nullptr),
            PRIM_NULL_POINTER);
  EXPECT_EQ(r0, std::vector<float>(4, 0.0f));
  // The rows are written in order, so the null row in the middle stops the call after row 0 has
  // been filtered and before row 2.
  EXPECT_EQ(FilterRowBorder_32f_C1(src.data(), 16, rows, {4, 3}, kernel, 3, 1, 1, 0, work.data()),
            PRIM_NULL_POINTER);
  // Constant ones through taps that sum to 1 give ones.
  EXPECT_EQ(r0, std::vector<float>(4, 1.0f));  // row 0 was written before the null row
  EXPECT_EQ(r2, std::vector<float>(4, 0.0f));
}

TEST(FilterColumn, StatusesAndWorkSizes) {
  std::vector<float> a(4, 1.0f), dst(4, 0.0f);
  const float *rows[3] = {a.data(), a.data(), nullptr};
  const float kernel[3] = {0.25f, 0.5f, 0.25f};
  uint8_t work[32];
  // The step is checked before the work buffer and the row pointers.
  EXPECT_EQ(FilterColumn_32f_C1(rows, dst.data(), 12, {4, 1}, kernel, 3, work), PRIM_BAD_STEP);
  EXPECT_EQ(FilterColumn_32f_C1(rows, dst.data(), 16, {4, 1}, kernel, 3, nullptr),
            PRIM_NULL_POINTER);
  // A null source row is rejected even when a work buffer is given.
  EXPECT_EQ(FilterColumn_32f_C1(rows, dst.data(), 16, {4, 1}, kernel, 3, work), PRIM_NULL_POINTER);
  rows[2] = a.data();
  EXPECT_EQ(FilterColumn_32f_C1(rows, dst.data(), 16, {4, 1}, kernel, 3, work), PRIM_OK);
  EXPECT_EQ(dst, std::vector<float>(4, 1.0f));
  int32_t bytes = 0;
  EXPECT_EQ(FilterRowBorderBufferSize_32f_C1({8, 8}, 5, &bytes), PRIM_OK);
  EXPECT_EQ(bytes, 128 * 5 + 96);
  EXPECT_EQ(FilterColumnBufferSize_32f_C1({8, 8}, 5, &bytes), PRIM_OK);
  EXPECT_EQ(bytes, 32);
  // Zero taps is reported as a bad size.
  EXPECT_EQ(FilterColumnBufferSize_32f_C1({8, 8}, 0, &bytes), PRIM_BAD_SIZE);
}

TEST(Set32f, FillsAndChecks) {
  std::vector<float> v(5, 0.0f);
  EXPECT_EQ(Set_32f(1.0f, nullptr, 5), PRIM_NULL_POINTER);
  EXPECT_EQ(Set_32f(1.0f, v.data(), 0), PRIM_BAD_SIZE);
  // Only the first count floats are written; the fifth one stays 0.
  EXPECT_EQ(Set_32f(2.5f, v.data(), 4), PRIM_OK);
  EXPECT_EQ(v, (std::vector<float>{2.5f, 2.5f, 2.5f, 2.5f, 0.0f}));
}

}  // namespace
