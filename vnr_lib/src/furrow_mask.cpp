#include "furrow_mask.h"

#include <algorithm>
#include <cstring>

#include "detail/saturate.h"
#include "lab_tables.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VNR_HAVE_WIDE_FURROWS 1
#endif

namespace vnr {

namespace {

// The chroma factor and the lightness offset depend only on the mask byte
// and k, so they are worked out once per byte value, each in the same steps
// as for a single pixel.
struct TFurrowStrength {
  float chroma[256];
  float lightness[256];
  explicit TFurrowStrength(float k) {
    const float h = k * 0.5f;
    for (int m = 0; m < 256; ++m) {
      // t = 1 + k (r - 1) / 2 for the encoded ratio r, in this order of steps.
      float t = static_cast<float>(m - 128) / 140.0f;
      t = t + 0.5f;
      t = t * 2.0f;
      t = t * h;
      t = t + 1.0f;
      t = t - h;
      chroma[m] = t;
      float s = static_cast<float>(m - 128) / 200.0f;
      s = s * 0.72f;
      s = s * 255.0f;
      s = s * k;
      lightness[m] = s;
    }
  }
};

// One channel's output byte from the picture byte p and the mask byte m.
inline uint8_t LightnessByte(const TFurrowStrength &strength, uint8_t p, uint8_t m) {
  return SaturateToByte(static_cast<float>(p) + strength.lightness[m]);
}
inline uint8_t ChromaByte(const TFurrowStrength &strength, uint8_t p, uint8_t m) {
  return SaturateToByte((static_cast<float>(p) - 128.0f) * strength.chroma[m] + 128.0f);
}

// One pixel p with mask bytes m into o (o may be p).
inline void ApplyToPixel(const TFurrowStrength &strength, const uint8_t *p, const uint8_t *m,
                         uint8_t *o) {
  const uint8_t a = ChromaByte(strength, p[1], m[1]);
  const uint8_t b = ChromaByte(strength, p[2], m[2]);
  o[0] = LightnessByte(strength, p[0], m[0]);
  o[1] = a;
  o[2] = b;
}

// At full strength every output byte of both kinds, for every mask byte and
// picture byte, worked out once per process: applying the accumulated masks
// is then a lookup per byte.
struct TFullStrength {
  uint8_t lightness[256][256];  // [mask byte][picture byte]
  uint8_t chroma[256][256];
  uint8_t padding[4] = {};  // a word read at the last chroma entry stays inside
  TFullStrength() {
    const TFurrowStrength strength(1.0f);
    for (int m = 0; m < 256; ++m)
      for (int p = 0; p < 256; ++p) {
        lightness[m][p] = LightnessByte(strength, static_cast<uint8_t>(p), static_cast<uint8_t>(m));
        chroma[m][p] = ChromaByte(strength, static_cast<uint8_t>(p), static_cast<uint8_t>(m));
      }
  }
};

const TFullStrength &FullStrength() {
  static const TFullStrength tables;
  return tables;
}

}  // namespace

void ApplyFurrowMask(const uint8_t *picture, const uint8_t *mask, uint8_t *out, size_t count,
                     int32_t stride, float k) {
  const TFurrowStrength strength(k);
  for (size_t i = 0; i < count; ++i) {
    ApplyToPixel(strength, picture + static_cast<size_t>(stride) * i, mask + 3 * i,
                 out + static_cast<size_t>(stride) * i);
  }
}

void EncodeFurrowMask(const uint8_t *neutral, const uint8_t *wrinkled, uint8_t *out, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *n = neutral + 3 * i;
    const uint8_t *w = wrinkled + 3 * i;
    uint8_t *o = out + 3 * i;
    float dL = static_cast<float>(w[0] - n[0]) / 255.0f;
    if (static_cast<double>(dL) < -0.36) dL = -0.36f;
    if (static_cast<double>(dL) > 0.36) dL = 0.36f;
    o[0] = SaturateToByte(dL / 0.72f * 200.0f + 128.0f);
    for (int j = 1; j <= 2; ++j) {
      float divisor = static_cast<float>(n[j]) - 128.0f;
      if (divisor < 1.0f) divisor = 1.0f;
      float r = (static_cast<float>(w[j]) - 128.0f) / divisor;
      if (r < 0.5f) r = 0.5f;
      if (r > 1.5f) r = 1.5f;
      const float f = static_cast<float>(static_cast<double>(r) * 0.5);
      o[j] = SaturateToByte((f - 0.5f) * 140.0f + 128.0f);
    }
  }
}

namespace {

// True when any of the `count` mask pixels changes the lightness (byte 0 is
// not 128): a loop the compiler turns into vector code, so that the neutral
// stretches of a mask, most of it, cost little more than reading them.
template <int Stride>
bool AnyLightnessChange(const uint8_t *mask, size_t count) {
  if constexpr (Stride == 4) {
    uint32_t any = 0;
    for (size_t i = 0; i < count; ++i) {
      uint32_t pixel;
      std::memcpy(&pixel, mask + 4 * i, 4);
      any |= pixel ^ 0x80u;
    }
    return (any & 0xFFu) != 0;  // byte 0 of a little-endian pixel
  } else {
    uint8_t any = 0;
    for (size_t i = 0; i < count; ++i) any |= mask[Stride * i] ^ 0x80u;
    return any != 0;
  }
}

// Pixels a step of the lightness check; a block holds whole steps.
constexpr size_t kCheckRun = 64;
static_assert(TFurrowAccumulator::kBlock % kCheckRun == 0);

}  // namespace

void TFurrowAccumulator::Restart(size_t count) {
  if (std::find(touched_.begin(), touched_.end(), 1) != touched_.end())
    for (auto *plane : {&lightness_, &chromaA_, &chromaB_})
      std::fill(plane->begin(), plane->end(), 0.0f);
  for (auto *plane : {&lightness_, &chromaA_, &chromaB_}) plane->resize(count, 0.0f);
  count_ = count;
  touched_.assign((count + kBlock - 1) / kBlock, 0);
}

void TFurrowAccumulator::Add(const uint8_t *mask, int32_t stride, float t) {
  if (stride == 4)
    AddPixels<4>(mask, t);
  else
    AddPixels<3>(mask, t);
}

// Without a branch, so that the pixels of a wrinkle cost no mispredictions:
// a mask pixel with no lightness change (byte 128, dL = 0) meets none of the
// cases below and leaves the values as they are.
void TFurrowAccumulator::AddOne(const uint8_t *m, size_t i, float t) {
  float &a0 = lightness_[i], &a1 = chromaA_[i], &a2 = chromaB_[i];
  const float dL = static_cast<float>(m[0] - 128) * t;
  const float da = static_cast<float>(m[1] - 128) * t;
  const float db = static_cast<float>(m[2] - 128) * t;
  const bool bothUp = a0 >= 0.0f && dL >= 0.0f;
  const bool bothDown = !bothUp && a0 <= 0.0f && dL <= 0.0f;
  const bool stronger = (bothUp && dL > a0) || (bothDown && dL < a0);
  const bool opposite = !bothUp && !bothDown;
  const float sum0 = dL + a0;
  const float sum1 = (da * 0.014285714f + 1.0f) * a1 + da;
  const float sum2 = (db * 0.014285714f + 1.0f) * a2 + db;
  a0 = stronger ? dL : opposite ? sum0 : a0;
  a1 = stronger ? da : opposite ? sum1 : a1;
  a2 = stronger ? db : opposite ? sum2 : a2;
}

template <int Stride>
void TFurrowAccumulator::AddPixels(const uint8_t *mask, float t) {
  for (size_t run = 0; run < count_; run += kCheckRun) {
    const size_t end = std::min(count_, run + kCheckRun);
    if (!AnyLightnessChange<Stride>(mask + Stride * run, end - run)) continue;
    touched_[run / kBlock] = 1;
    size_t i = run;
    if (Stride == 4 && form_ == TFurrowForm::kAvx512) i = AddWide(mask, run, end, t);
    for (; i < end; ++i) AddOne(mask + Stride * i, i, t);
  }
}

void TFurrowAccumulator::ApplyTo(uint8_t *picture, int32_t stride) const {
  const TFullStrength &full = FullStrength();
  for (size_t block = 0; block < touched_.size(); ++block) {
    if (!touched_[block]) continue;
    const size_t end = std::min(count_, (block + 1) * kBlock);
    size_t i = block * kBlock;
    if (stride == 4 && form_ == TFurrowForm::kAvx512) i = ApplyWide(picture, i, end);
    for (; i < end; ++i) {
      // Values of 0 encode the neutral mask, which at full strength is the
      // identity (factor 1, offset 0), as its table entries are.
      const uint8_t m[3] = {SaturateToByte(lightness_[i] + 128.0f),
                            SaturateToByte(chromaA_[i] + 128.0f),
                            SaturateToByte(chromaB_[i] + 128.0f)};
      uint8_t *p = picture + static_cast<size_t>(stride) * i;
      p[0] = full.lightness[m[0]][p[0]];
      p[1] = full.chroma[m[1]][p[1]];
      p[2] = full.chroma[m[2]][p[2]];
    }
  }
}

#if defined(VNR_HAVE_WIDE_FURROWS)
// GCC 12's AVX-512 intrinsics start many results from an undefined vector
// and warn about it where they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

// Byte c of each 32-bit lane, as a float.
__attribute__((target("avx512f"))) inline __m512 ByteAsFloat(__m512i px, int c, int32_t offset) {
  const __m512i byte = _mm512_and_si512(_mm512_srli_epi32(px, 8 * c), _mm512_set1_epi32(0xFF));
  return _mm512_cvtepi32_ps(_mm512_sub_epi32(byte, _mm512_set1_epi32(offset)));
}

}  // namespace

// AddOne on 16 pixels a step: the cases as lane masks, the stronger change
// chosen over the sum, the sum over the old values.
__attribute__((target("avx512f"))) size_t TFurrowAccumulator::AddWide(const uint8_t *mask,
                                                                      size_t start, size_t end,
                                                                      float t) {
  const __m512 weight = _mm512_set1_ps(t), zero = _mm512_setzero_ps();
  const __m512 mix = _mm512_set1_ps(0.014285714f), one = _mm512_set1_ps(1.0f);
  size_t i = start;
  for (; i + 16 <= end; i += 16) {
    const __m512i m = _mm512_loadu_si512(mask + 4 * i);
    const __m512 dL = _mm512_mul_ps(ByteAsFloat(m, 0, 128), weight);
    const __m512 da = _mm512_mul_ps(ByteAsFloat(m, 1, 128), weight);
    const __m512 db = _mm512_mul_ps(ByteAsFloat(m, 2, 128), weight);
    const __m512 a0 = _mm512_loadu_ps(&lightness_[i]);
    const __m512 a1 = _mm512_loadu_ps(&chromaA_[i]);
    const __m512 a2 = _mm512_loadu_ps(&chromaB_[i]);
    const __mmask16 bothUp =
        _mm512_cmp_ps_mask(a0, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(dL, zero, _CMP_GE_OQ);
    const __mmask16 bothDown =
        static_cast<__mmask16>(~bothUp & _mm512_cmp_ps_mask(a0, zero, _CMP_LE_OQ) &
                               _mm512_cmp_ps_mask(dL, zero, _CMP_LE_OQ));
    const __mmask16 stronger = (bothUp & _mm512_cmp_ps_mask(dL, a0, _CMP_GT_OQ)) |
                               (bothDown & _mm512_cmp_ps_mask(dL, a0, _CMP_LT_OQ));
    const __mmask16 opposite = static_cast<__mmask16>(~bothUp & ~bothDown);
    const __m512 sum0 = _mm512_add_ps(dL, a0);
    const __m512 sum1 =
        _mm512_add_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(da, mix), one), a1), da);
    const __m512 sum2 =
        _mm512_add_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(db, mix), one), a2), db);
    _mm512_storeu_ps(&lightness_[i],
                     _mm512_mask_blend_ps(stronger, _mm512_mask_blend_ps(opposite, a0, sum0), dL));
    _mm512_storeu_ps(&chromaA_[i],
                     _mm512_mask_blend_ps(stronger, _mm512_mask_blend_ps(opposite, a1, sum1), da));
    _mm512_storeu_ps(&chromaB_[i],
                     _mm512_mask_blend_ps(stronger, _mm512_mask_blend_ps(opposite, a2, sum2), db));
  }
  return i;
}

// The apply loop on 16 pixels a step: the values encoded (clamped to 0..255
// and truncated, as SaturateToByte does), each output byte read from the
// full-strength tables as the low byte of a 32-bit word (the tables are
// padded for the last entry).
__attribute__((target("avx512f"))) size_t TFurrowAccumulator::ApplyWide(uint8_t *picture,
                                                                        size_t start,
                                                                        size_t end) const {
  const TFullStrength &full = FullStrength();
  const __m512 bias = _mm512_set1_ps(128.0f), zero = _mm512_setzero_ps(),
               top = _mm512_set1_ps(255.0f);
  const __m512i byteMask = _mm512_set1_epi32(0xFF);
  auto encode = [&](const float *v) __attribute__((target("avx512f"))) {
    const __m512 x = _mm512_add_ps(_mm512_loadu_ps(v), bias);
    return _mm512_cvttps_epi32(_mm512_min_ps(_mm512_max_ps(x, zero), top));
  };
  auto look = [&](const uint8_t *table, __m512i m, __m512i px, int c)
      __attribute__((target("avx512f"))) {
    const __m512i p = _mm512_and_si512(_mm512_srli_epi32(px, 8 * c), byteMask);
    const __m512i at = _mm512_add_epi32(_mm512_slli_epi32(m, 8), p);
    const __m512i word = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, at, table, 1);
    return _mm512_slli_epi32(_mm512_and_si512(word, byteMask), 8 * c);
  };
  size_t i = start;
  for (; i + 16 <= end; i += 16) {
    uint8_t *p = picture + 4 * i;
    const __m512i px = _mm512_loadu_si512(p);
    __m512i out = _mm512_andnot_si512(_mm512_set1_epi32(0x00FFFFFF), px);
    out = _mm512_or_si512(out, look(&full.lightness[0][0], encode(&lightness_[i]), px, 0));
    out = _mm512_or_si512(out, look(&full.chroma[0][0], encode(&chromaA_[i]), px, 1));
    out = _mm512_or_si512(out, look(&full.chroma[0][0], encode(&chromaB_[i]), px, 2));
    _mm512_storeu_si512(p, out);
  }
  return i;
}

#pragma GCC diagnostic pop
#else
size_t TFurrowAccumulator::AddWide(const uint8_t *, size_t start, size_t, float) { return start; }
size_t TFurrowAccumulator::ApplyWide(uint8_t *, size_t start, size_t) const { return start; }
#endif

bool FurrowFormAvailable(TFurrowForm form) {
#if defined(VNR_HAVE_WIDE_FURROWS)
  if (form == TFurrowForm::kAvx512) return __builtin_cpu_supports("avx512f");
#endif
  return form == TFurrowForm::kPlain;
}

TFurrowForm BestFurrowForm() {
  static const TFurrowForm best =
      FurrowFormAvailable(TFurrowForm::kAvx512) ? TFurrowForm::kAvx512 : TFurrowForm::kPlain;
  return best;
}

void PutFurrowMasks(const uint8_t *picture, int32_t pictureStride,
                    const std::vector<TWeightedMask> &masks, size_t count, const uint8_t *labToRgb,
                    uint8_t *out) {
  const size_t block = TFurrowAccumulator::kBlock;
  const size_t pstride = static_cast<size_t>(pictureStride);
  TFurrowAccumulator accumulator(std::min(count, block));
  for (size_t start = 0; start < count; start += block) {
    const size_t n = std::min(block, count - start);
    accumulator.Restart(n);
    for (const TWeightedMask &mask : masks)
      accumulator.Add(mask.pixels + static_cast<size_t>(mask.stride) * start, mask.stride,
                      mask.weight);
    const uint8_t *p = picture + pstride * start;
    uint8_t *o = out + 4 * start;
    if (pictureStride == 4) {
      std::memcpy(o, p, 4 * n);
    } else {
      for (size_t i = 0; i < n; ++i) {
        std::memcpy(o + 4 * i, p + pstride * i, 3);
        o[4 * i + 3] = 255;
      }
    }
    accumulator.ApplyTo(o, 4);
  }
  // One pass over the whole picture, after the masks: the table has the
  // caches to itself.
  if (labToRgb) ConvertRgbaByTable(out, out, count, labToRgb);
}

}  // namespace vnr
