// The two comparisons of the morphology: dilate picks the maximum, erode the
// minimum. Every kernel and driver is written once over Op; the maximum and
// minimum members differ only in it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prim::morphology {

struct MaxOp {
  static constexpr uint8_t kIdentity = 0;
  template <class T>
  static T Pick(T a, T b) {
    return a > b ? a : b;
  }
};

struct MinOp {
  static constexpr uint8_t kIdentity = 255;
  template <class T>
  static T Pick(T a, T b) {
    return a < b ? a : b;
  }
};

// srcDst[i] = Op(src[i], srcDst[i]) for i < len; a plain loop the compiler
// turns into vector compares.
template <class Op>
inline void FoldRow(const uint8_t *__restrict src, uint8_t *__restrict srcDst, std::ptrdiff_t len) {
  for (std::ptrdiff_t i = 0; i < len; ++i) srcDst[i] = Op::Pick(src[i], srcDst[i]);
}

}  // namespace prim::morphology
