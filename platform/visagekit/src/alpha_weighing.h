// How the resize and the rotation weigh four-channel pixels: colour by
// alpha. A transparent tap holds no colour, so it must not pull its
// neighbours' colour towards its own (a rendering's clear black surround
// would darken the head's edge in proportion to the alpha it lost there).
// Each tap's colour is multiplied by its opacity, a / 255, before it is
// weighed; beside the colour and the alpha the weighing carries a fifth sum,
// the same weighing of 255 in every tap (what an opaque footprint's alpha
// would give). The straight colour is the weighed colour times that sum over
// the weighed alpha: when every tap is opaque the two sums are equal bit for
// bit and the factor is exactly 1, so opaque pixels come out as a plain
// weighing of the channels gives them. Where the weighed alpha is under half
// a level (the pixel rounds to transparent) the colour is 0. Alpha itself
// is weighed as any channel. Grey and three-byte pixels are weighed as they
// are.
#pragma once

#include <cstdint>
#include <cstring>

#include "geometry.h"
#include "image.h"

namespace vsk {

// Opacity of an alpha level: exactly 1 at 255.
constexpr double kOpacityPerLevel = 1.0 / 255.0;
static_assert(255 * kOpacityPerLevel == 1.0);

// The sums a pixel of `bpp` bytes is weighed into: four-byte pixels carry
// the colour by alpha, the alpha and the opaque footprint's alpha.
template <int32_t bpp>
constexpr int32_t kSums = bpp == 4 ? 5 : bpp;

inline int32_t SumsPerPixel(VSK_IMAGEMODE mode) {
  return mode == VSK_MODE_RGBA32 ? kSums<4> : BytesPerPixel(mode);
}

// A tap's colour weighed by its alpha: colour times opacity, in this order
// in every form, so that their bytes agree. One text for scalars and for
// GCC's vectors of doubles.
template <class T>
[[gnu::always_inline]] inline T ByOpacity(const T &colour, const T &alpha) {
  return colour * (alpha * kOpacityPerLevel);
}

// Sum `s` of a tap holding `pixel`.
template <int32_t bpp>
[[gnu::always_inline]] inline double TapValue(const uint8_t *pixel, int32_t s) {
  if constexpr (bpp == 4) {
    if (s < 3) return ByOpacity<double>(pixel[s], pixel[3]);
    return s == 3 ? pixel[3] : 255.0;
  }
  return pixel[s];
}

// The factor that turns weighed colour back into straight colour, from the
// weighed `alpha` and the weighed `opaque` sum. One text for scalars and for
// GCC's vectors of doubles, so that every form computes it alike.
template <class T>
[[gnu::always_inline]] inline T StraightScale(const T &alpha, const T &opaque) {
  return alpha >= 0.5 ? opaque / alpha : T{};
}

// A four-byte pixel from its weighed colour and alpha (`sum`, four values)
// and its opaque footprint's alpha: straight colour and alpha rounded as
// ToByte does, packed into a word from its lowest byte (R, G, B, A).
[[gnu::always_inline]] inline uint32_t RoundWeighed(const double *sum, double opaque) {
  const double scale = StraightScale(sum[3], opaque);
  uint32_t word = static_cast<uint32_t>(ToByte(sum[3])) << 24;
  for (int32_t c = 0; c < 3; ++c) word |= static_cast<uint32_t>(ToByte(sum[c] * scale)) << (8 * c);
  return word;
}

// A pixel's kSums<bpp> sums rounded to its `bpp` bytes.
template <int32_t bpp>
[[gnu::always_inline]] inline void RoundSums(const double *sum, uint8_t *out) {
  if constexpr (bpp == 4) {
    const uint32_t word = RoundWeighed(sum, sum[4]);
    std::memcpy(out, &word, 4);  // little-endian: the lowest byte first
  } else {
    for (int32_t c = 0; c < bpp; ++c) out[c] = ToByte(sum[c]);
  }
}

}  // namespace vsk
