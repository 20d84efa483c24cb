/*
 * Builds and applies age masks on packed 3-byte Lab pixels: EncodeAgeMask stores the young-to-old
 * lightness change and the chroma ratios as bytes, ComposeAgeLab applies such a mask to a base at
 * strength s and mixes in face chroma, and MultiplyOverlay multiplies an RGBA overlay over RGB
 * pixels.
 */
#include "age_mask.h"

#include <cmath>

#include "detail/saturate.h"

namespace vnr {
namespace {

float AgeLightnessChange(uint8_t encoded) {
  // Inverts the lightness byte of EncodeAgeMask: 0 gives -90, 255 gives +90, and 127 about -0.35.
  return static_cast<float>(encoded) / 255.0f * 180.0f - 90.0f;
}

// Sign-keeping power: |x|^y with the sign of x.
float SignedPow(float x, float y) { return std::pow(std::fabs(x), y) * (x < 0.0f ? -1.0f : 1.0f); }

}  // namespace

void EncodeAgeMask(const float *youngL, const float *oldL, const uint8_t *youngLab,
                   const uint8_t *oldLab, uint8_t *out, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // A change of 50 becomes 45, stored as 135 / 180 x 255 = 191 after truncation.
    float dL = (oldL[i] - youngL[i]) * 0.9f;
    if (dL < -90.0f) dL = -90.0f;
    if (dL > 90.0f) dL = 90.0f;
    uint8_t *o = out + 3 * i;
    o[0] = SaturateToByte((dL + 90.0f) / 180.0f * 255.0f);
    for (int j = 1; j <= 2; ++j) {
      float y = static_cast<float>(youngLab[3 * i + j]) - 128.0f;
      // Young chroma at or below 129 is floored to 1, so the division never divides by zero or
      // flips sign.
      if (y < 1.0f) y = 1.0f;
      const float r = (static_cast<float>(oldLab[3 * i + j]) - 128.0f) / y;
      float v = SignedPow(r, 1.1f);
      if (v < 0.0f) v = 0.0f;
      // The powered ratio is kept in 0..2 and stored as v x 127.5, so a ratio of 1 becomes 127.
      if (v > 2.0f) v = 2.0f;
      o[j] = SaturateToByte(v * 0.5f * 255.0f);
    }
  }
}

void ComposeAgeLab(const uint8_t *ageMask, const uint8_t *faceLab, const uint8_t *baseLab,
                   uint8_t *out, int32_t w, int32_t h, bool toneMode, float s) {
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  // The mean lightness after the mask, summed column by column.
  float target = 0.0f;
  for (int32_t x = 0; x < w; ++x) {
    for (int32_t y = 0; y < h; ++y) {
      const size_t i = 3 * (static_cast<size_t>(y) * w + x);
      target += AgeLightnessChange(ageMask[i]) * s + static_cast<float>(baseLab[i]);
    }
  }
  target = target / static_cast<float>(count) + 50.0f;
  // The face chroma takes the share 1 - q = s / 2, so s = 1 gives an even mix.
  const float q = (1.0f - s) + s * 0.5f;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *a = ageMask + 3 * i;
    const uint8_t *b = baseLab + 3 * i;
    const uint8_t *f = faceLab + 3 * i;
    uint8_t *o = out + 3 * i;
    const float dL = AgeLightnessChange(a[0]);
    float L;
    if (!toneMode) {
      L = dL * s + static_cast<float>(b[0]);
    } else {
      const float newL = static_cast<float>(
          static_cast<double>(dL) * (static_cast<double>(s) * 0.85) + static_cast<double>(b[0]));
      const float d = std::fabs(target - newL);
      // g is 1 where newL equals the target and falls off with distance, so nearby pixels move, by
      // g x s, towards target + 1.5 x (newL - target) - 30.
      const double g = std::exp(static_cast<double>(d) * -0.5 * static_cast<double>(d) / 5000);
      const float gs = static_cast<float>(g * static_cast<double>(s));
      const float t = static_cast<float>(static_cast<double>(newL - target) * 1.5 - 30 +
                                         static_cast<double>(target));
      L = (1.0f - gs) * newL + t * gs;
    }
    o[0] = SaturateToByte(L);
    for (int j = 1; j <= 2; ++j) {
      // Maps the mask byte to a chroma factor of 0..2, blended with 1 by s; at s = 0 the base
      // chroma stays as it is.
      const float factor = (static_cast<float>(a[j]) / 255.0f * 2.0f + 0.0f) * s + 1.0f - s;
      const float v = factor * (static_cast<float>(b[j]) - 128.0f) + 128.0f;
      o[j] = SaturateToByte(v * q + static_cast<float>(f[j]) * (1.0f - q));
    }
  }
}

void MultiplyOverlay(uint8_t *rgb, const uint8_t *overlay, size_t count, float s) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *o = overlay + 4 * i;
    uint8_t *r = rgb + 3 * i;
    // The overlay's alpha scaled by s; each channel moves by that amount from its value towards
    // its product with the overlay.
    const float a = static_cast<float>(o[3]) * s / 255.0f;
    for (int j = 0; j < 3; ++j) {
      const float m = static_cast<float>(
          static_cast<double>(static_cast<float>(r[j]) * static_cast<float>(o[j])) / 255);
      r[j] = SaturateToByte(static_cast<float>(r[j]) * (1.0f - a) + m * a);
    }
  }
}

}  // namespace vnr
