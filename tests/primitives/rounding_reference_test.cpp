// The vectorised float-to-integer rounding against the plain form it
// replaces: add one half with the sign of the value in single precision,
// truncate, and step an odd result the sum hit exactly back toward zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "detail/rounding.h"
#include "detail/simd_forms.h"
#include "primitives/layout.h"

namespace {

using prim::detail::ClampRound;
using prim::detail::Rounding;

template <class I>
I PlainNearestEven(float v) {
  const float lo = static_cast<float>(std::numeric_limits<I>::min());
  const float hi = static_cast<float>(std::numeric_limits<I>::max());
  float c = v;
  if (std::isnan(v)) c = std::is_signed_v<I> ? 0.0f : lo;
  if (c < lo) c = lo;
  if (c > hi) c = hi;
  const float half = c < 0.0f ? -0.5f : 0.5f;
  const float s = c + half;
  int32_t r = static_cast<int32_t>(s);
  if (r % 2 != 0 && s == static_cast<float>(r)) r -= c < 0.0f ? -1 : 1;
  return static_cast<I>(r);
}

// Every integer and half of the range and a bit past it, with the 12
// floats on either side of each, plus random bit patterns (NaNs,
// infinities, huge and tiny values).
std::vector<float> EdgeFloats(float lo, float hi) {
  std::vector<float> v;
  for (float base = std::floor(lo) - 2.0f; base <= hi + 2.0f; base += 0.5f) {
    float up = base, down = base;
    for (int k = 0; k < 12; ++k) {
      v.push_back(up);
      v.push_back(down);
      up = std::nextafter(up, std::numeric_limits<float>::infinity());
      down = std::nextafter(down, -std::numeric_limits<float>::infinity());
    }
  }
  std::mt19937 rng(7);
  for (int k = 0; k < 200000; ++k) {
    const uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, 4);
    v.push_back(f);
  }
  for (float f : {0.49999997f, 0.50000006f, -0.50000006f, 1.0e-45f, -0.0f,
                  std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity()}) {
    v.push_back(f);
  }
  return v;
}

template <class I>
void ExpectNearestEvenMatchesPlainForm() {
  const auto values = EdgeFloats(std::numeric_limits<I>::min(), std::numeric_limits<I>::max());
  size_t mismatches = 0;
  for (float f : values) {
    mismatches += ClampRound<Rounding::kNearestEven, I>(f) != PlainNearestEven<I>(f);
  }
  EXPECT_EQ(mismatches, 0u);
}

TEST(RoundingReference, NearestEvenMatchesThePlainFormForEveryWidth) {
  ExpectNearestEvenMatchesPlainForm<uint8_t>();
  ExpectNearestEvenMatchesPlainForm<int8_t>();
  ExpectNearestEvenMatchesPlainForm<uint16_t>();
  ExpectNearestEvenMatchesPlainForm<int16_t>();
}

// The image entry on odd widths, padded steps and packed rows (walked as
// one), in every vector form the processor runs: every byte in the ROI
// follows the plain form, and the padding is left alone.
TEST(RoundingReference, FloatImageToBytesMatchesThePlainForm) {
  const auto values = EdgeFloats(0.0f, 255.0f);
  for (int form = 0; form < prim::detail::FormCount(); ++form)
    for (int pad : {0, 5})
      for (int width : {1, 3, 15, 16, 17, 33, 50, 67, 64, 127, 200}) {
        SCOPED_TRACE(testing::Message() << "form " << form << " pad " << pad << " width " << width);
        const int height = 5, srcStep = 4 * width + 12 * (pad != 0), dstStep = width + pad;
        std::vector<float> src(static_cast<size_t>(srcStep / 4) * height);
        for (size_t i = 0; i < src.size(); ++i) src[i] = values[(i * 7919 + width) % values.size()];
        std::vector<uint8_t> dst(static_cast<size_t>(dstStep) * height, 0xA5);
        prim::detail::LimitForms(prim::detail::Form(form));
        const int32_t status = Convert_32f8u_C1(src.data(), srcStep, dst.data(), dstStep,
                                                {width, height}, PRIM_ROUND_NEAREST_EVEN);
        prim::detail::LimitForms(prim::detail::Form::kAvx512);
        ASSERT_EQ(status, PRIM_OK);
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < dstStep; ++x) {
            const uint8_t want =
                x < width ? PlainNearestEven<uint8_t>(src[y * (srcStep / 4) + x]) : 0xA5;
            ASSERT_EQ(dst[y * dstStep + x], want) << x << "," << y;
          }
        }
      }
}

// Bytes to floats the same way: each float is its byte's value exactly.
TEST(RoundingReference, ByteImageToFloatsIsExactInEveryForm) {
  for (int form = 0; form < prim::detail::FormCount(); ++form)
    for (int pad : {0, 3})
      for (int width : {1, 15, 31, 32, 63, 64, 65, 100, 200}) {
        SCOPED_TRACE(testing::Message() << "form " << form << " pad " << pad << " width " << width);
        const int height = 4, srcStep = width + pad, dstStep = 4 * (width + pad);
        std::vector<uint8_t> src(static_cast<size_t>(srcStep) * height);
        for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 37 + width);
        std::vector<float> dst(static_cast<size_t>(dstStep / 4) * height, -1.0f);
        prim::detail::LimitForms(prim::detail::Form(form));
        const int32_t status =
            Convert_8u32f_C1(src.data(), srcStep, dst.data(), dstStep, {width, height});
        prim::detail::LimitForms(prim::detail::Form::kAvx512);
        ASSERT_EQ(status, PRIM_OK);
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width + pad; ++x)
            ASSERT_EQ(dst[y * (dstStep / 4) + x], x < width ? float(src[y * srcStep + x]) : -1.0f)
                << x << "," << y;
      }
}

}  // namespace
