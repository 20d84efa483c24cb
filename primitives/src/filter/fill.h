// Pattern fills: one element repeated count times. Set_32f fills 4-byte
// elements; the 2-, 8- and 16-byte fills are offered for other element sizes.
#pragma once

#include <cstdint>

namespace prim::filter {

struct Bytes16 {
  uint8_t b[16];
};

template <class T>
T *FillPattern(const T *pattern, T *dst, int64_t count) {
  const T value = *pattern;
  for (int64_t i = 0; i < count; ++i) dst[i] = value;
  return dst;
}

inline uint16_t *FillPattern16(const uint16_t *pattern, uint16_t *dst, int64_t count) {
  return FillPattern(pattern, dst, count);
}
inline float *FillPattern32(const float *pattern, float *dst, int64_t count) {
  return FillPattern(pattern, dst, count);
}
inline uint64_t *FillPattern64(const uint64_t *pattern, uint64_t *dst, int64_t count) {
  return FillPattern(pattern, dst, count);
}
inline Bytes16 *FillPattern128(const Bytes16 *pattern, Bytes16 *dst, int64_t count) {
  return FillPattern(pattern, dst, count);
}

}  // namespace prim::filter
