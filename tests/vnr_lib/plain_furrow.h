// The furrow-mask arithmetic written out plainly, step by step, for the
// tests that hold the library's table-driven and blocked forms to it.
#pragma once

#include <cstdint>

#include "detail/saturate.h"

namespace vnr {

// One pixel of a furrow mask applied at strength k.
inline void PlainApplyFurrow(const uint8_t *p, const uint8_t *m, uint8_t *o, float k) {
  const float h = k * 0.5f;
  uint8_t r[3];
  for (int j = 1; j <= 2; ++j) {
    float t = static_cast<float>(m[j] - 128) / 140.0f;
    t = t + 0.5f;
    t = t * 2.0f;
    t = t * h;
    t = t + 1.0f;
    t = t - h;
    r[j] = SaturateToByte((static_cast<float>(p[j]) - 128.0f) * t + 128.0f);
  }
  float s = static_cast<float>(m[0] - 128) / 200.0f;
  s = s * 0.72f;
  s = s * 255.0f;
  s = s * k;
  r[0] = SaturateToByte(static_cast<float>(p[0]) + s);
  o[0] = r[0], o[1] = r[1], o[2] = r[2];
}

// One mask pixel m at weight t combined into the accumulated values v.
inline void PlainCombine(float v[3], const uint8_t *m, float t) {
  const float dL = (m[0] - 128) * t, da = (m[1] - 128) * t, db = (m[2] - 128) * t;
  if (v[0] >= 0 && dL >= 0) {
    if (dL > v[0]) v[0] = dL, v[1] = da, v[2] = db;
  } else if (v[0] <= 0 && dL <= 0) {
    if (dL < v[0]) v[0] = dL, v[1] = da, v[2] = db;
  } else {
    v[0] = dL + v[0];
    v[1] = (da * 0.014285714f + 1) * v[1] + da;
    v[2] = (db * 0.014285714f + 1) * v[2] + db;
  }
}

// The accumulated values encoded back into mask bytes.
inline void PlainEncode(const float v[3], uint8_t m[3]) {
  for (int j = 0; j < 3; ++j) m[j] = SaturateToByte(v[j] + 128.0f);
}

}  // namespace vnr
