// The filters the resize and the rotation weigh source pixels with: each a
// weight of the distance from the sampled position, in source pixels, and
// the half-width outside which that weight is zero. The library's choices
// (kResizeGrow, kResizeShrink, kRotateFilter) are named here once;
// the others stay for measuring against (tools/resample-measure).
#pragma once

namespace vsk {

enum class Filter : int {
  kArea,      // shrinking: each source pixel weighs by its overlap (see resize_plan.h)
  kTriangle,  // linear interpolation, half-width 1
  kCatmullRom,  // Keys' cubic with a = -0.5, half-width 2: passes through the pixels, keeps ramps straight
  kCubic075,  // Keys' cubic with a = -0.75, half-width 2: passes through the pixels, sharper, more overshoot
  kLanczos3,  // sinc(x) sinc(x / 3), half-width 3
};

// Half-width of the filter at scale 1 (kArea: 0.5, a pixel's own extent).
double FilterSupport(Filter filter);

// Weight at distance x (either sign) at scale 1.
double FilterWeight(Filter filter, double x);

// The filters the library resamples with: growing, shrinking (the filter
// widened by the shrink factor), and rotating (one of the cubics). The
// cubic with a = -0.75 keeps more of a face's fine texture than
// Catmull-Rom's at each of these steps, and taken there and back it comes
// nearer the original too (tools/resample-measure: sharper and a higher
// PSNR on photos, for an overshoot of 11-14 levels on a hard edge of 128,
// where Lanczos-3 gives 13-17); a photo goes through five of these steps
// on its way to the neutral head.
constexpr Filter kResizeGrow = Filter::kCubic075;
constexpr Filter kResizeShrink = Filter::kCubic075;
constexpr Filter kRotateFilter = Filter::kCubic075;

constexpr bool IsCubic(Filter filter) {
  return filter == Filter::kCatmullRom || filter == Filter::kCubic075;
}

// The parameter a of a cubic filter.
constexpr double CubicA(Filter filter) { return filter == Filter::kCubic075 ? -0.75 : -0.5; }

// The four weights of Keys' cubic with parameter `a` for the pixels at -1,
// 0, 1 and 2 from the one left of (or at) the position, `t` in [0, 1) past
// it: a t s^2, ((a + 2) t - (a + 3)) t^2 + 1, the same in s, and a t^2 s,
// with s = 1 - t. At t = 0 they are exactly 0, 1, 0, 0 (the pixel itself).
// One text for scalars and for GCC's vectors of doubles, so that every form
// of the rotation weighs alike (`t` by reference: no vector crosses a call
// built without the vector instructions).
template <class T>
[[gnu::always_inline]] inline void CubicWeights(const T &t, double a, T w[4]) {
  const T s = 1.0 - t;
  w[0] = a * t * s * s;
  w[1] = ((a + 2.0) * t - (a + 3.0)) * t * t + 1.0;
  w[2] = ((a + 2.0) * s - (a + 3.0)) * s * s + 1.0;
  w[3] = a * t * t * s;
}

}  // namespace vsk
