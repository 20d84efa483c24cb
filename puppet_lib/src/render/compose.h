// The avatar renderer's arithmetic: where the scaled rendering goes, and how
// one RGBA pixel is laid over another.
#pragma once

#include <cstdint>

namespace puppet {

// The scale of the rendering and its place on the output.
struct TPlacement {
  float k;       // scale factor of the rendering: 221.97694 / S x scalePercent / 100
  float bx, by;  // where the scaled rendering's top-left corner belongs, in pixels
  int32_t px, py;  // the whole pixel it is put at: trunc(b + 1)
};

// In 32-bit floats, in this order: k := 221.97694 / S x (scalePercent / 100);
// h := S x k x 0.5; bx := x - h + 1e-5 - k x 0.25370312 / 1.1098847;
// by := y - h + 1e-5 + k x 10.025985 / 1.1098847; px, py := trunc(b + 1),
// held inside +-2^30 so that positions far off the output stay defined.
TPlacement PlaceAvatar(float x, float y, float scalePercent, int32_t renderSize);

// Composites the RGBA pixel src over dst in 32-bit floats: sa = src.A / 255,
// sb = 1 - sa, da = dst.A / 255, r = sb da + sa; each colour channel becomes
// trunc((dst da sb + src sa) / r), or trunc(dst sb + src sa) when r is 0;
// alpha becomes trunc(r x 255).
void BlendOver(uint8_t *dst, const uint8_t *src);

}  // namespace puppet
