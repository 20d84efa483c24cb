// Row conversions between 8-, 16- and 32-bit integers and floats.
#include <limits>
#include <type_traits>

#include "detail/rounding.h"
#include "primitives/layout_rows.h"

namespace {

// One element: exact to float, clamped and rounded (ties to even) from
// float, saturated between integers.
template <class D, class S>
D ConvertElement(S s) {
  // Every source converted to float here is an 8- or 16-bit integer, so the cast is exact.
  if constexpr (std::is_floating_point_v<D>) {
    return static_cast<D>(s);
  } else if constexpr (std::is_floating_point_v<S>) {
    // Float to integer clamps to D's range and rounds ties to even, for example 2.5 to 2 and 3.5
    // to 4.
    return prim::detail::ClampRound<prim::detail::Rounding::kNearestEven, D>(s);
  } else {
    // Widening both the value and D's limits to int64 makes one comparison work for every mix of
    // signed and unsigned 8-, 16- and 32-bit types. For example, int32 300 becomes uint8 255, -5
    // becomes 0, and -200 becomes int8 -128.
    const int64_t v = s;
    const int64_t lo = std::numeric_limits<D>::min(), hi = std::numeric_limits<D>::max();
    return static_cast<D>(v < lo ? lo : v > hi ? hi : v);
  }
}

// count elements, or (AC4) channels 0..2 of count four-element pixels.
template <bool AC4, class S, class D>
void ConvertRow(const S *src, D *dst, int32_t count) {
  // AC4 steps four elements a pixel but converts only the first three, so each destination pixel's
  // fourth element is left as it was.
  constexpr int kStride = AC4 ? 4 : 1, kElements = AC4 ? 3 : 1;
  for (int32_t i = 0; i < count; ++i) {
    for (int c = 0; c < kElements; ++c) {
      dst[i * kStride + c] = ConvertElement<D>(src[i * kStride + c]);
    }
  }
}

}  // namespace

extern "C" {

// The trailing int32 argument is ignored. n counts elements, not bytes.
void ConvertRow_8s32s(const int8_t *s, int32_t *d, int32_t n, int32_t) {
  ConvertRow<false>(s, d, n);
}
void ConvertRow_8s32s_AC4(const int8_t *s, int32_t *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_8u32s(const uint8_t *s, int32_t *d, int32_t n, int32_t) {
  ConvertRow<false>(s, d, n);
}
void ConvertRow_8u32s_AC4(const uint8_t *s, int32_t *d, int32_t n) { ConvertRow<true>(s, d, n); }
// Saturates into -128..127, so 1000 becomes 127.
void ConvertRow_32s8s(const int32_t *s, int8_t *d, int32_t n) { ConvertRow<false>(s, d, n); }
void ConvertRow_32s8s_AC4(const int32_t *s, int8_t *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_32s8u(const int32_t *s, uint8_t *d, int32_t n) { ConvertRow<false>(s, d, n); }
void ConvertRow_32s8u_AC4(const int32_t *s, uint8_t *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_8s32f(const int8_t *s, float *d, int32_t n, int32_t) { ConvertRow<false>(s, d, n); }
void ConvertRow_8s32f_AC4(const int8_t *s, float *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_16u32f(const uint16_t *s, float *d, int32_t n, int32_t) {
  ConvertRow<false>(s, d, n);
}
void ConvertRow_16u32f_AC4(const uint16_t *s, float *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_16s32f(const int16_t *s, float *d, int32_t n, int32_t) {
  ConvertRow<false>(s, d, n);
}
void ConvertRow_16s32f_AC4(const int16_t *s, float *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_8u32f_AC4(const uint8_t *s, float *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_32f8s(const float *s, int8_t *d, int32_t n) { ConvertRow<false>(s, d, n); }
void ConvertRow_32f8s_AC4(const float *s, int8_t *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_32f16u(const float *s, uint16_t *d, int32_t n) { ConvertRow<false>(s, d, n); }
void ConvertRow_32f16u_AC4(const float *s, uint16_t *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_32f16s(const float *s, int16_t *d, int32_t n) { ConvertRow<false>(s, d, n); }
void ConvertRow_32f16s_AC4(const float *s, int16_t *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_32f8u_AC4(const float *s, uint8_t *d, int32_t n) { ConvertRow<true>(s, d, n); }
void ConvertRow_8u16u(const uint8_t *s, uint16_t *d, int32_t n, int32_t) {
  ConvertRow<false>(s, d, n);
}
// Saturates into 0..255: -1 becomes 0 and 300 becomes 255.
void ConvertRow_16s8u(const int16_t *s, uint8_t *d, int32_t n) { ConvertRow<false>(s, d, n); }

}  // extern "C"
