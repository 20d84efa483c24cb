// The span walkers behind span_kernels.h, inline so that the rasteriser
// can compile them into its row loop: the plain reference, one channel at a
// time; the SSE2 form, the four channels of a pixel at once with the same
// single-precision operations in the same order; and the AVX2 form, which
// also mixes the two texels of a texture row side by side. Each walker's
// Run has the contract of DrawSpan (span_kernels.h).
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "span_kernels.h"

namespace sculpt::detail {

// The four texels around a texture position and the position's fractions.
struct TexelSite {
  const uint8_t *p00, *p10, *p01,
      *p11;  // (col, row), (col, row + 1), (col + 1, row), (col + 1, row + 1)
  float fx, fy;
};

inline constexpr uint8_t kEmptyTexel[4] = {0, 0, 0, 0};

// The site of (s, t) in a texture that is not empty.
[[gnu::always_inline]] inline TexelSite Locate(const TexelLookup &texture, float s, float t) {
  if (!(s >= 0)) s = 0;
  if (s > texture.sMax) s = texture.sMax;
  if (!(t >= 0)) t = 0;
  if (t > texture.tMax) t = texture.tMax;
  // s and t are now in range and not negative: truncation is the floor.
  const int32_t W = texture.W;
  const auto col = static_cast<int32_t>(s), row = static_cast<int32_t>(t);
  const int32_t col1 = std::min(col + 1, W - 1), row1 = std::min(row + 1, texture.H - 1);
  const uint8_t *px = texture.px;
  return {px + (size_t(row) * W + col) * 4,  px + (size_t(row1) * W + col) * 4,
          px + (size_t(row) * W + col1) * 4, px + (size_t(row1) * W + col1) * 4,
          s - static_cast<float>(col),       t - static_cast<float>(row)};
}

inline constexpr TexelSite kEmptySite = {kEmptyTexel, kEmptyTexel, kEmptyTexel, kEmptyTexel, 0, 0};

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

inline void DrawPixelReference(const TexelSite &site, bool blend, uint8_t *pixel) {
  float value[4];
  for (int ch = 0; ch < 4; ++ch) {
    const float a = site.p00[ch] + (float(site.p10[ch]) - site.p00[ch]) * site.fy;
    const float b = site.p01[ch] + (float(site.p11[ch]) - site.p01[ch]) * site.fy;
    value[ch] = a + (b - a) * site.fx;
  }
  if (blend) {
    const float alpha = std::clamp(value[3] / 255, 0.0f, 1.0f);
    for (int ch = 0; ch < 3; ++ch) pixel[ch] = ToByte(value[ch] * alpha + pixel[ch] * (1 - alpha));
  } else {
    for (int ch = 0; ch < 4; ++ch) pixel[ch] = ToByte(value[ch]);
  }
}

inline __m128 LoadTexel(const uint8_t *p) {
  int32_t bits;
  std::memcpy(&bits, p, 4);
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(bits);
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// Clamps the four lanes to 0 .. 255, truncates them and writes them as the
// pixel's bytes; with `keepAlpha` the stored alpha byte stays.
template <bool kKeepAlpha>
inline void StoreBytes(__m128 v, uint8_t *pixel) {
  v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  const __m128i i32 = _mm_cvttps_epi32(v);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i32, i32), _mm_setzero_si128());
  auto word = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
  if constexpr (kKeepAlpha) {
    uint32_t stored;
    std::memcpy(&stored, pixel, 4);
    // Byte 3 of the pixel is the top byte of a little-endian word.
    word = (word & 0x00FFFFFFu) | (stored & 0xFF000000u);
  }
  std::memcpy(pixel, &word, 4);
}

// The pixel's bytes from the four channels of its bilinear texel `value`:
// as they are, or mixed over the stored colour by the texel's alpha.
template <bool kBlend>
inline void WritePixel(__m128 value, uint8_t *pixel) {
  if constexpr (kBlend) {
    float alpha = _mm_cvtss_f32(_mm_shuffle_ps(value, value, _MM_SHUFFLE(3, 3, 3, 3))) / 255;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    const __m128 mixed = _mm_add_ps(_mm_mul_ps(value, _mm_set1_ps(alpha)),
                                    _mm_mul_ps(LoadTexel(pixel), _mm_set1_ps(1 - alpha)));
    StoreBytes<true>(mixed, pixel);
  } else {
    StoreBytes<false>(value, pixel);
  }
}

template <bool kBlend>
inline void DrawPixelFast(const TexelSite &site, uint8_t *pixel) {
  const __m128 fx = _mm_set1_ps(site.fx), fy = _mm_set1_ps(site.fy);
  const __m128 p00 = LoadTexel(site.p00), p10 = LoadTexel(site.p10);
  const __m128 p01 = LoadTexel(site.p01), p11 = LoadTexel(site.p11);
  const __m128 a = _mm_add_ps(p00, _mm_mul_ps(_mm_sub_ps(p10, p00), fy));
  const __m128 b = _mm_add_ps(p01, _mm_mul_ps(_mm_sub_ps(p11, p01), fy));
  WritePixel<kBlend>(_mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), fx)), pixel);
}

// The AVX2 pixel: the two texels of a texture row side by side in one
// 256-bit register ([p00 | p01] and [p10 | p11]), loaded together where
// the far column is the next one, so a and b come from one mix.
template <bool kBlend>
__attribute__((target("avx2"))) inline void DrawPixelAvx2(const TexelSite &site, uint8_t *pixel) {
  __m256 near, far;
  if (site.p01 == site.p00 + 4) {
    near = _mm256_cvtepi32_ps(
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(site.p00))));
    far = _mm256_cvtepi32_ps(
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(site.p10))));
  } else {
    near = _mm256_set_m128(LoadTexel(site.p01), LoadTexel(site.p00));
    far = _mm256_set_m128(LoadTexel(site.p11), LoadTexel(site.p10));
  }
  const __m256 ab =
      _mm256_add_ps(near, _mm256_mul_ps(_mm256_sub_ps(far, near), _mm256_set1_ps(site.fy)));
  const __m128 a = _mm256_castps256_ps128(ab), b = _mm256_extractf128_ps(ab, 1);
  WritePixel<kBlend>(_mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), _mm_set1_ps(site.fx))), pixel);
}

// Steps through the span: depth test, then `draw(site, pixel)` where the
// pixel is nearer; s, t and depth step on, drawn or not.
template <typename Draw>
[[gnu::always_inline]] inline void Walk(const TexelLookup &texture, uint8_t *pixel, float *stored,
                                        int32_t n, SpanValues v, Draw draw) {
  const bool empty = texture.Empty();
  for (int32_t i = 0; i < n; ++i, pixel += 4, ++stored) {
    if (*stored > v.depth) {
      draw(empty ? kEmptySite : Locate(texture, v.s, v.t), pixel);
      *stored = v.depth;
    }
    v.s += v.ds;
    v.t += v.dt;
    v.depth += v.dd;
  }
}

// The plain reference span: one channel at a time.
template <bool kBlend>
struct ReferenceSpan {
  [[gnu::always_inline]] static void Run(const TexelLookup &texture, uint8_t *pixel, float *stored,
                                         int32_t n, SpanValues v) {
    Walk(texture, pixel, stored, n, v,
         [](const TexelSite &site, uint8_t *p) { DrawPixelReference(site, kBlend, p); });
  }
};

// The four channels of a pixel at once (SSE2, which every x86-64 runs).
template <bool kBlend>
struct Sse2Span {
  [[gnu::always_inline]] static void Run(const TexelLookup &texture, uint8_t *pixel, float *stored,
                                         int32_t n, SpanValues v) {
    Walk(texture, pixel, stored, n, v, DrawPixelFast<kBlend>);
  }
};

// The AVX2 pixel; call only where the processor runs AVX2, from code
// compiled for it.
template <bool kBlend>
struct Avx2Span {
  [[gnu::always_inline]] static void Run(const TexelLookup &texture, uint8_t *pixel, float *stored,
                                         int32_t n, SpanValues v) {
    Walk(texture, pixel, stored, n, v, DrawPixelAvx2<kBlend>);
  }
};

}  // namespace sculpt::detail
