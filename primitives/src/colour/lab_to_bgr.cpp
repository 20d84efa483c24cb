// LabToBGR_8u_C3: 8-bit Lab to linear B, G, R, single precision throughout,
// each output rounded half up in double and clamped.
#include <algorithm>
#include <cstddef>

#include "colour/lab_forms.h"
#include "colour/pixel_loop.h"
#include "primitives/colour.h"

namespace prim::colour {
namespace {

inline uint8_t RoundClamp(float v) {
  const int32_t i = static_cast<int32_t>(static_cast<double>(v) + 0.5);
  return static_cast<uint8_t>(std::clamp(i, 0, 255));
}

// The divisions of the first three steps depend on one byte each; they are
// taken once per byte value, by the same single-precision operations.
struct ByteTerms {
  float fy[256];  // ((float)L x 100 / 255 + 16) / 116
  float fa[256];  // (float)(A - 128) / 500
  float fb[256];  // ((float)B - 128) / 200
  ByteTerms() {
    for (int i = 0; i < 256; ++i) {
      fy[i] = (static_cast<float>(i) * 100.0f / 255.0f + 16.0f) / 116.0f;
      fa[i] = static_cast<float>(i - 128) / 500.0f;
      fb[i] = (static_cast<float>(i) - 128.0f) / 200.0f;
    }
  }
};

const ByteTerms &Terms() {
  static const ByteTerms terms;
  return terms;
}

}  // namespace

int32_t LabToBgrBaseline(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                         TSizei roi) {
  const ByteTerms &t = Terms();
  return ConvertPixels(src, srcStep, dst, dstStep, roi, [&t](const uint8_t *s, uint8_t *d) {
    const float fy = t.fy[s[0]];
    const float fx = t.fa[s[1]] + fy;
    const float fz = fy - t.fb[s[2]];
    // The cube all the way down: no linear segment near black.
    const float X = ((242.366f * fx) * fx) * fx;
    const float Y = ((255.0f * fy) * fy) * fy;
    const float Z = ((277.632f * fz) * fz) * fz;
    const float R = (3.240479f * X - 1.53715f * Y) - 0.498535f * Z;
    const float G = (-0.969256f * X + 1.875991f * Y) + 0.041556f * Z;
    const float B = (0.055648f * X - 0.204043f * Y) + 1.057311f * Z;
    d[0] = RoundClamp(B);
    d[1] = RoundClamp(G);
    d[2] = RoundClamp(R);
  });
}

}  // namespace prim::colour

extern "C" int32_t LabToBGR_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                  int32_t dstStep, TSizei roi) {
  return prim::colour::LabToBgr(prim::colour::WidestForm(), src, srcStep, dst, dstStep, roi);
}
