// The avatar renderer's arithmetic: where the scaled rendering goes, and how
// one RGBA pixel is laid over another.
#pragma once

#include <cstdint>
#include <cstring>

namespace puppet {

// The scale of the rendering and its place on the output.
struct TPlacement {
  float k;         // scale factor of the rendering: 221.97694 / S x scalePercent / 100
  float bx, by;    // where the scaled rendering's top-left corner belongs, in pixels
  int32_t px, py;  // the whole pixel it is put at: trunc(b + 1)
};

// In 32-bit floats, in this order: k := 221.97694 / S x (scalePercent / 100);
// h := S x k x 0.5; bx := x - h + 1e-5 - k x 0.25370312 / 1.1098847;
// by := y - h + 1e-5 + k x 10.025985 / 1.1098847; px, py := trunc(b + 1),
// held inside +-2^30 (a NaN as 0) so that positions far off the output stay
// defined.
TPlacement PlaceAvatar(float x, float y, float scalePercent, int32_t renderSize);

// Composites the RGBA pixel src over dst in 32-bit floats: sa = src.A / 255,
// sb = 1 - sa, da = dst.A / 255, r = sb da + sa; each colour channel becomes
// trunc((dst da sb + src sa) / r), or trunc(dst sb + src sa) when r is 0;
// alpha becomes trunc(r x 255).
void BlendOver(uint8_t *dst, const uint8_t *src);

// What BlendOver makes of a pixel under a clear source (alpha 0), whose
// colour drops out of the formula: colour[a][c] for a colour byte c under
// alpha a, alpha[a] for the alpha byte. Filled once by BlendOver itself.
struct TClearSourceTable {
  uint8_t colour[256][256];
  uint8_t alpha[256];
};
extern const TClearSourceTable &kClearSource;

// BlendOver, the same bytes for every input, with the two common sources
// taken short: an opaque source replaces the pixel (sa = 1, sb = 0 and r = 1
// hold exactly), and a clear one is looked up.
inline void BlendOverFast(uint8_t *dst, const uint8_t *src) {
  if (src[3] == 255) {
    std::memcpy(dst, src, 4);
  } else if (src[3] == 0) {
    const uint8_t *colour = kClearSource.colour[dst[3]];
    dst[0] = colour[dst[0]];
    dst[1] = colour[dst[1]];
    dst[2] = colour[dst[2]];
    dst[3] = kClearSource.alpha[dst[3]];
  } else {
    BlendOver(dst, src);
  }
}

// Lays the n RGBA pixels of src over those of dst, each as BlendOverFast
// does. Blocks of eight pixels whose sources are all opaque are copied whole,
// and blocks whose sources are all clear over opaque pixels are left alone (a
// clear source leaves an opaque pixel as it is); the rest go pixel by pixel.
void ComposeSpan(uint8_t *dst, const uint8_t *src, int64_t n);

}  // namespace puppet
