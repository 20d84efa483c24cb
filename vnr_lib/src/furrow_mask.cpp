#include "furrow_mask.h"

#include <algorithm>
#include <cstring>

#include "detail/saturate.h"
#include "lab_tables.h"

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

void EncodeFurrowMask(const uint8_t *neutral, const uint8_t *wrinkled, uint8_t *out,
                      size_t count) {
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
    std::fill(values_.begin(), values_.end(), 0.0f);
  values_.resize(3 * count, 0.0f);
  touched_.assign((count + kBlock - 1) / kBlock, 0);
}

void TFurrowAccumulator::Add(const uint8_t *mask, int32_t stride, float t) {
  if (stride == 4)
    AddPixels<4>(mask, t);
  else
    AddPixels<3>(mask, t);
}

template <int Stride>
void TFurrowAccumulator::AddPixels(const uint8_t *mask, float t) {
  const size_t count = values_.size() / 3;
  for (size_t run = 0; run < count; run += kCheckRun) {
    const size_t end = std::min(count, run + kCheckRun);
    if (!AnyLightnessChange<Stride>(mask + Stride * run, end - run)) continue;
    uint8_t changed = 0;
    for (size_t i = run; i < end; ++i) {
      // Without a branch, so that the pixels of a wrinkle cost no
      // mispredictions: a mask pixel with no lightness change (byte 128, dL
      // = 0) meets none of the cases below and leaves the values as they are.
      const uint8_t *m = mask + Stride * i;
      changed |= m[0] ^ 128;
      float *a = values_.data() + 3 * i;
      const float dL = static_cast<float>(m[0] - 128) * t;
      const float da = static_cast<float>(m[1] - 128) * t;
      const float db = static_cast<float>(m[2] - 128) * t;
      const bool bothUp = a[0] >= 0.0f && dL >= 0.0f;
      const bool bothDown = !bothUp && a[0] <= 0.0f && dL <= 0.0f;
      const bool stronger = (bothUp && dL > a[0]) || (bothDown && dL < a[0]);
      const bool opposite = !bothUp && !bothDown;
      const float sum0 = dL + a[0];
      const float sum1 = (da * 0.014285714f + 1.0f) * a[1] + da;
      const float sum2 = (db * 0.014285714f + 1.0f) * a[2] + db;
      a[0] = stronger ? dL : opposite ? sum0 : a[0];
      a[1] = stronger ? da : opposite ? sum1 : a[1];
      a[2] = stronger ? db : opposite ? sum2 : a[2];
    }
    if (changed) touched_[run / kBlock] = 1;
  }
}

void TFurrowAccumulator::ApplyTo(uint8_t *picture, int32_t stride) const {
  const TFullStrength &full = FullStrength();
  const size_t count = values_.size() / 3;
  for (size_t block = 0; block < touched_.size(); ++block) {
    if (!touched_[block]) continue;
    const size_t end = std::min(count, (block + 1) * kBlock);
    for (size_t i = block * kBlock; i < end; ++i) {
      const float *v = values_.data() + 3 * i;
      if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f) continue;  // encodes neutral
      const uint8_t m[3] = {SaturateToByte(v[0] + 128.0f), SaturateToByte(v[1] + 128.0f),
                            SaturateToByte(v[2] + 128.0f)};
      // The neutral mask at full strength is the identity (factor 1, offset 0).
      if (m[0] == 128 && m[1] == 128 && m[2] == 128) continue;
      uint8_t *p = picture + static_cast<size_t>(stride) * i;
      p[0] = full.lightness[m[0]][p[0]];
      p[1] = full.chroma[m[1]][p[1]];
      p[2] = full.chroma[m[2]][p[2]];
    }
  }
}

void PutFurrowMasks(const uint8_t *picture, int32_t pictureStride,
                    const std::vector<TWeightedMask> &masks, size_t count,
                    const uint8_t *labToRgb, uint8_t *out) {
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
