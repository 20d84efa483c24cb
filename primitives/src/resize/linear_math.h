// The arithmetic of linear resize and its plain passes, the reference
// that the vector forms (linear_wide.h) match bit for bit. 8u, 16u and 16s
// work in integer arithmetic with Q14 weights; 8u buffers keep the row
// value times 64, so the column pass rounds once more (halves up). 32f
// works in float.
#pragma once

#include <cstdint>
#include <type_traits>

#include "resize/resize_plan.h"

namespace prim::resize {

// The arithmetic of one element type: the buffer element, the row pass
// of a left and right sample, and the column pass of a top and bottom
// buffer value.
template <class T>
struct LinearMath;

template <>
struct LinearMath<uint8_t> {
  using Buffer = uint16_t;
  using RowWeight = uint16_t;
  static Buffer Row(uint32_t s0, uint32_t s1, uint32_t w0, uint32_t w1, float) {
    return static_cast<Buffer>((w1 * s1 + w0 * s0 + 128) >> 8);
  }
  // Buffer values (at most 16320) and Q14 weights fit 16-bit signed
  // lanes, so the blend is a 16 x 16 -> 32-bit multiply-add.
  static uint8_t Column(int16_t t, int16_t b, int16_t w) {
    const int16_t rest = static_cast<int16_t>(16384 - w);
    return static_cast<uint8_t>((int32_t{b} * w + int32_t{t} * rest + 524288) >> 20);
  }
};

// 16u and 16s: both passes blend with Q14 weights and round once, in
// 32-bit arithmetic of the element's signedness.
template <class T, class Acc>
struct LinearMath16 {
  using Buffer = T;
  using RowWeight = uint16_t;
  static Buffer Row(Acc s0, Acc s1, Acc w0, Acc w1, float) {
    return static_cast<Buffer>((w1 * s1 + w0 * s0 + 8192) >> 14);
  }
  static T Column(Acc t, Acc b, Acc w) {
    return static_cast<T>((b * w + t * (16384 - w) + 8192) >> 14);
  }
};

template <>
struct LinearMath<uint16_t> : LinearMath16<uint16_t, uint32_t> {};

template <>
struct LinearMath<int16_t> : LinearMath16<int16_t, int32_t> {};

template <>
struct LinearMath<float> {
  using Buffer = float;
  using RowWeight = float;
  static Buffer Row(float s0, float s1, uint32_t, uint32_t, float f) { return s0 + (s1 - s0) * f; }
  static float Column(float t, float b, float w) {
    const float rest = 1.0f - w;
    return b * w + t * rest;
  }
};

// Horizontal pass of one source row (at the ROI origin's column), from
// result column `from` on.
template <class T, class F>
void LinearRow(const T *__restrict row, const ResizePlan &plan,
               typename LinearMath<T>::Buffer *__restrict out, int32_t from = 0) {
  using M = LinearMath<T>;
  for (int32_t j = from; j < plan.dstW; ++j) {
    const T *s = row + plan.x.offsets[j];
    uint32_t w0 = 0, w1 = 0;
    float f = 0.0f;
    if constexpr (std::is_floating_point_v<T>) {
      f = plan.x.fractions[j];
    } else {
      w0 = plan.x.weightsQ14[2 * j];
      w1 = plan.x.weightsQ14[2 * j + 1];
    }
    for (int n = 0; n < F::kComputed; ++n) {
      out[j * F::kComputed + n] = M::Row(s[n], s[F::kStride + n], w0, w1, f);
    }
  }
}

// Vertical blend of two buffers into one result row.
template <class T, class F>
void LinearColumn(T *__restrict dst, int32_t width, typename LinearMath<T>::RowWeight w,
                  const typename LinearMath<T>::Buffer *__restrict top,
                  const typename LinearMath<T>::Buffer *__restrict bottom) {
  for (int32_t j = 0; j < width; ++j) {
    for (int n = 0; n < F::kComputed; ++n) {
      const int32_t e = j * F::kComputed + n;
      dst[j * F::kStride + n] = LinearMath<T>::Column(top[e], bottom[e], w);
    }
  }
}

}  // namespace prim::resize
