#include "colour_correction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "detail/saturate.h"
#include "histogram_mode.h"
#include "lab_tables.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VNR_HAVE_WIDE_CORRECTION 1
#endif

namespace vnr {
namespace {

// Central columns: from trunc(0.25 w) while x < 0.75 w, in double.
int32_t CentralColumnStart(int32_t w) { return static_cast<int32_t>(0.25 * w); }
bool BeforeCentralColumnEnd(int32_t x, int32_t w) { return x < 0.75 * w; }

void RemoveChannelTrend(uint8_t *lab, int32_t w, int32_t h, int c) {
  std::vector<int32_t> mean(static_cast<size_t>(w), 0);
  int32_t xmin = w, xmax = 0, qualifying = 0;
  for (int32_t x = CentralColumnStart(w); BeforeCentralColumnEnd(x, w); ++x) {
    int32_t sum = 0, count = 0;
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t v = lab[(static_cast<size_t>(y) * w + x) * 3 + c];
      if (v != 0) {
        sum += v;
        ++count;
      }
    }
    if (count > h / 2) {
      mean[x] = sum / count;
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ++qualifying;
    }
  }
  if (qualifying < 2) return;  // no line through fewer than two columns
  float sx = 0.0f, sy = 0.0f, sxx = 0.0f, sxy = 0.0f;
  for (int32_t x = xmin; x <= xmax; ++x) {
    sx += static_cast<float>(x);
    sy += static_cast<float>(mean[x]);
    sxx += static_cast<float>(x * x);
    sxy += static_cast<float>(mean[x] * x);
  }
  const int32_t n = xmax + 1 - xmin;
  const float nf = static_cast<float>(n);
  const float denominator = sxx - (sx * sx) / nf;
  const float slope = (sxy - (sy * sx) / nf) / denominator;
  if (!std::isfinite(slope)) return;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t &v = lab[(static_cast<size_t>(y) * w + x) * 3 + c];
      if (v == 0) continue;
      v = SaturateToByte(static_cast<float>(v) - static_cast<float>(x - n / 2 - xmin) * slope);
    }
  }
}

// The first bin with the largest count (-1 start, strictly larger replaces).
int32_t FirstFullestBin(const int32_t *histogram, int bins) {
  int32_t best = -1, bin = 0;
  for (int i = 0; i < bins; ++i) {
    if (histogram[i] > best) {
      best = histogram[i];
      bin = i;
    }
  }
  return bin;
}

}  // namespace

void RemoveHorizontalTrend(uint8_t *lab, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return;
  for (int c = 0; c < 3; ++c) RemoveChannelTrend(lab, width, height, c);
}

int32_t CentralHistograms(const uint8_t *lab, int32_t w, int32_t h, int32_t histograms[3][256]) {
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) histograms[c][i] = 0;
  int32_t counted = 0;
  for (int32_t y = static_cast<int32_t>(0.3 * h); y < 0.75 * h; ++y) {
    for (int32_t x = CentralColumnStart(w); BeforeCentralColumnEnd(x, w); ++x) {
      const uint8_t *p = lab + (static_cast<size_t>(y) * w + x) * 3;
      if (p[0] <= 10) continue;
      for (int c = 0; c < 3; ++c) ++histograms[c][p[c]];
      ++counted;
    }
  }
  return counted;
}

TColourShift EstimateColourShift(uint8_t *faceLab, int32_t w, int32_t h, const uint8_t ref[3],
                                 const float k[3]) {
  TColourShift shift;
  RemoveHorizontalTrend(faceLab, w, h);
  int32_t histograms[3][256];
  if (w < 1 || h < 1 || CentralHistograms(faceLab, w, h, histograms) == 0) return shift;
  shift.counted = true;
  int32_t d[3];
  int32_t step[3];
  for (int c = 0; c < 3; ++c) {
    shift.mode[c] = FirstFullestBin(histograms[c], 256);
    FindHistogramMode(histograms[c], &shift.mode[c]);
    d[c] = shift.mode[c] - ref[c];
    step[c] = TruncToInt(static_cast<double>(d[c]) * static_cast<double>(k[c]));
    shift.residual[c] = TruncToInt(static_cast<double>(d[c]) * (1.0 - static_cast<double>(k[c])));
  }
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < n; ++i) {
    uint8_t *p = faceLab + 3 * i;
    for (int c = 0; c < 3; ++c) {
      const int64_t v = int64_t{p[c]} - step[c];
      p[c] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
  }
  return shift;
}

namespace {

// The correction of one Lab pixel: the shift d weighted by the Gaussian of
// the pixel's chroma distance from the reference.
class TChromaShift {
 public:
  TChromaShift(int32_t refA, int32_t refB, const int32_t d[3], float k) {
    // The widths are the doubles one unit in the last place below 3.57 and
    // 2.8644, times k.
    const double sa = static_cast<double>(k) * 3.5699999999999994;
    const double sb = static_cast<double>(k) * 2.8643999999999994;
    // Each chroma term depends on one byte only: worked out once per value.
    for (int v = 0; v < 256; ++v) {
      const int64_t da = int64_t{v} - refA, db = int64_t{v} - refB;
      termA_[v] = static_cast<double>(da * da) / (sa * sa * 10);
      termB_[v] = static_cast<double>(db * db) / (sb * sb * 10);
    }
    for (int c = 0; c < 3; ++c) d_[c] = static_cast<float>(d[c]);
    // The weight depends on (a, b) only and is remembered per pair. A value
    // whose own term puts the exponent below -5 (the other term only lowers
    // it; rounding to float keeps it below -4.6) leaves every pixel with it
    // as it is: all such values share the last row (or column), of weight 0.
    auto index = [](const double *term, int32_t *slot) {
      int32_t used = 0;
      for (int v = 0; v < 256; ++v) slot[v] = term[v] * -0.5 < -5.0 ? 256 : used++;
      for (int v = 0; v < 256; ++v) slot[v] = slot[v] == 256 ? used : slot[v];
      return used + 1;
    };
    const int32_t rows = index(termA_, rowStart_);
    const int32_t columns = index(termB_, column_);
    for (int32_t &start : rowStart_) start *= columns;
    weight_.assign(static_cast<size_t>(rows) * columns, std::numeric_limits<float>::quiet_NaN());
    for (int32_t r = 0; r < rows; ++r)
      weight_[static_cast<size_t>(r) * columns + columns - 1] = 0.0f;
    std::fill(weight_.end() - columns, weight_.end(), 0.0f);
  }

  // A pixel outside the Gaussian has weight 0, and d x 0 + v gives v back
  // for every byte value v: one formula for all pixels.
  void Apply(uint8_t *lab) {
    const float w = Weight(lab[1], lab[2]);
    for (int c = 0; c < 3; ++c) lab[c] = SaturateToByte(d_[c] * w + static_cast<float>(lab[c]));
  }

#if defined(VNR_HAVE_WIDE_CORRECTION)
// GCC 12's AVX-512 intrinsics start many results from an undefined vector
// and warn about it where they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
  // Apply on 16 4-byte pixels a step, lane by lane the same operations: the
  // weights gathered (the pairs not worked out yet done one by one first),
  // d x w + v in single precision without fusing, the clamp to 0..255 and
  // the truncation; the alpha bytes stay. Returns the pixels done.
  __attribute__((target("avx512f"))) size_t ApplyWide(uint8_t *rgba, size_t count) {
    const __m512i byteMask = _mm512_set1_epi32(0xFF);
    const __m512 zero = _mm512_setzero_ps(), top = _mm512_set1_ps(255.0f);
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
      uint8_t *p = rgba + 4 * i;
      const __m512i px = _mm512_loadu_si512(p);
      const __m512i a = _mm512_and_si512(_mm512_srli_epi32(px, 8), byteMask);
      const __m512i b = _mm512_and_si512(_mm512_srli_epi32(px, 16), byteMask);
      const __m512i slot = _mm512_add_epi32(
          _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, a, rowStart_, 4),
          _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, b, column_, 4));
      __m512 w = _mm512_mask_i32gather_ps(zero, 0xFFFF, slot, weight_.data(), 4);
      if (_mm512_cmp_ps_mask(w, w, _CMP_UNORD_Q) != 0) {
        for (size_t j = 0; j < 16; ++j) Weight(p[4 * j + 1], p[4 * j + 2]);
        w = _mm512_mask_i32gather_ps(zero, 0xFFFF, slot, weight_.data(), 4);
      }
      __m512i out = _mm512_andnot_si512(_mm512_set1_epi32(0x00FFFFFF), px);
      for (int c = 0; c < 3; ++c) {
        const __m512 v =
            _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(px, 8 * c), byteMask));
        const __m512 shifted = _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(d_[c]), w), v);
        const __m512i byte = _mm512_cvttps_epi32(_mm512_min_ps(_mm512_max_ps(shifted, zero), top));
        out = _mm512_or_si512(out, _mm512_slli_epi32(byte, 8 * c));
      }
      _mm512_storeu_si512(p, out);
    }
    return i;
  }
#pragma GCC diagnostic pop
#endif

 private:
  float Weight(uint8_t a, uint8_t b) {
    float &w = weight_[static_cast<size_t>(rowStart_[a] + column_[b])];
    if (w != w) w = FreshWeight(a, b);  // NaN: not worked out yet
    return w;
  }

  float FreshWeight(uint8_t a, uint8_t b) const {
    const double exponent = (termA_[a] + termB_[b]) * -0.5;
    // A tiny k makes the exponent too large for a float: such a pixel lies
    // far outside the Gaussian, and the conversion is skipped with it.
    if (!(exponent >= -std::numeric_limits<float>::max())) return 0.0f;
    const float e = static_cast<float>(exponent);
    if (static_cast<double>(e) < -4.6) return 0.0f;
    return std::exp(e);
  }

  double termA_[256], termB_[256];
  float d_[3];
  int32_t rowStart_[256], column_[256];  // a value's row (times the row length), column
  std::vector<float> weight_;            // rows x columns, NaN until worked out
};

}  // namespace

void CorrectColoursLab(uint8_t *lab, size_t count, int32_t stride, int32_t refA, int32_t refB,
                       const int32_t d[3], float k) {
  TChromaShift shift(refA, refB, d, k);
  for (size_t i = 0; i < count; ++i) shift.Apply(lab + static_cast<size_t>(stride) * i);
}

bool CorrectionFormAvailable(TCorrectionForm form) {
#if defined(VNR_HAVE_WIDE_CORRECTION)
  if (form == TCorrectionForm::kAvx512) return __builtin_cpu_supports("avx512f");
#endif
  return form == TCorrectionForm::kPlain;
}

void CorrectColoursRgba(TCorrectionForm form, const uint8_t *src, uint8_t *dst, size_t count,
                        int32_t refA, int32_t refB, const int32_t d[3], float k,
                        const uint8_t *rgbToLab, const uint8_t *labToRgb) {
  // Each step over all pixels: the table reads of a step do not wait on one
  // another, so many are under way at once, and each table's working set
  // has the caches to itself.
  TChromaShift shift(refA, refB, d, k);
  ConvertRgbaByTable(src, dst, count, rgbToLab);
  size_t done = 0;
#if defined(VNR_HAVE_WIDE_CORRECTION)
  if (form == TCorrectionForm::kAvx512) done = shift.ApplyWide(dst, count);
#else
  (void)form;
#endif
  for (size_t i = done; i < count; ++i) shift.Apply(dst + 4 * i);
  ConvertRgbaByTable(dst, dst, count, labToRgb);
}

void CorrectColoursRgba(const uint8_t *src, uint8_t *dst, size_t count, int32_t refA, int32_t refB,
                        const int32_t d[3], float k, const uint8_t *rgbToLab,
                        const uint8_t *labToRgb) {
  static const TCorrectionForm best = CorrectionFormAvailable(TCorrectionForm::kAvx512)
                                          ? TCorrectionForm::kAvx512
                                          : TCorrectionForm::kPlain;
  CorrectColoursRgba(best, src, dst, count, refA, refB, d, k, rgbToLab, labToRgb);
}

int32_t CentralLightnessBin(const uint8_t *lab, int32_t w, int32_t h) {
  int32_t histogram[64] = {};
  for (int32_t y = h / 3; y < 2 * h / 3; ++y)
    for (int32_t x = w / 3; x < 2 * w / 3; ++x)
      ++histogram[lab[(static_cast<size_t>(y) * w + x) * 3] >> 2];
  return FirstFullestBin(histogram, 64);
}

}  // namespace vnr
