#include "furrow_mask.h"

#include "detail/saturate.h"

namespace vnr {

void ApplyFurrowMask(const uint8_t *picture, const uint8_t *mask, uint8_t *out, size_t count,
                     float k) {
  const float h = k * 0.5f;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *p = picture + 3 * i;
    const uint8_t *m = mask + 3 * i;
    uint8_t *o = out + 3 * i;
    uint8_t result[3];
    for (int j = 1; j <= 2; ++j) {
      // t = 1 + k (r - 1) / 2 for the encoded ratio r, in this order of steps.
      float t = static_cast<float>(m[j] - 128) / 140.0f;
      t = t + 0.5f;
      t = t * 2.0f;
      t = t * h;
      t = t + 1.0f;
      t = t - h;
      result[j] = SaturateToByte((static_cast<float>(p[j]) - 128.0f) * t + 128.0f);
    }
    float s = static_cast<float>(m[0] - 128) / 200.0f;
    s = s * 0.72f;
    s = s * 255.0f;
    s = s * k;
    result[0] = SaturateToByte(static_cast<float>(p[0]) + s);
    o[0] = result[0];
    o[1] = result[1];
    o[2] = result[2];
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

void TFurrowAccumulator::Add(const uint8_t *mask, float t) {
  const size_t count = values_.size() / 3;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *m = mask + 3 * i;
    float *a = values_.data() + 3 * i;
    const float dL = static_cast<float>(m[0] - 128) * t;
    const float da = static_cast<float>(m[1] - 128) * t;
    const float db = static_cast<float>(m[2] - 128) * t;
    if (a[0] >= 0.0f && dL >= 0.0f) {
      if (dL > a[0]) a[0] = dL, a[1] = da, a[2] = db;
    } else if (a[0] <= 0.0f && dL <= 0.0f) {
      if (dL < a[0]) a[0] = dL, a[1] = da, a[2] = db;
    } else {
      a[0] = dL + a[0];
      a[1] = (da * 0.014285714f + 1.0f) * a[1] + da;
      a[2] = (db * 0.014285714f + 1.0f) * a[2] + db;
    }
  }
}

void TFurrowAccumulator::Encode(uint8_t *out) const {
  for (size_t i = 0; i < values_.size(); ++i) out[i] = SaturateToByte(values_[i] + 128.0f);
}

}  // namespace vnr
