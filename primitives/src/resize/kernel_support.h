// What every resize kernel shares: the call record, the window of
// horizontally filtered source rows, and the store of a float result into
// an element.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "detail/rounding.h"
#include "resize/resize_plan.h"

namespace prim::resize {

// One kernel call: the source at the ROI origin, the destination at the
// result's first pixel, both steps in elements, and the plan with the
// tables and row buffers.
struct KernelCall {
  const void *src;
  void *dst;
  std::ptrdiff_t srcStep;
  std::ptrdiff_t dstStep;
  const ResizePlan *plan;
};

using ResizeKernel = void (*)(const KernelCall &);

// Source row r (from the ROI origin) and destination row i of a call.
template <class T>
const T *SourceRow(const KernelCall &c, std::ptrdiff_t r) {
  return static_cast<const T *>(c.src) + r * c.srcStep;
}
template <class T>
T *DestinationRow(const KernelCall &c, std::ptrdiff_t i) {
  return static_cast<T *>(c.dst) + i * c.dstStep;
}

// Rounds a float result into an integer element: 0.5000001 is added in
// double precision, the sum truncated toward zero and limited to the
// element's range. Signed elements round the sum down instead, so that a
// negative value rounds as a positive one does (-5 stays -5, -2.5 gives
// -2); for unsigned elements, where every negative sum stores 0, the two
// agree. Float elements take the value as it is.
template <class T>
inline T StoreFromFloat(float v) {
  if constexpr (std::is_floating_point_v<T>) {
    return v;
  } else if constexpr (std::is_signed_v<T>) {
    return detail::SaturateTrunc<T>(std::floor(static_cast<double>(v) + 0.5000001));
  } else {
    return detail::SaturateTrunc<T>(static_cast<double>(v) + 0.5000001);
  }
}

// A window of Taps horizontally filtered source rows kept in as many
// buffers. Each buffer remembers the source row it holds, so a row is
// filtered once for as long as consecutive result rows need it, and a row
// that repeats (an edge row standing in for rows beyond the image) is
// served by one buffer.
template <int Taps, class B>
class RowWindow {
 public:
  explicit RowWindow(void *const *buffers) {
    for (int i = 0; i < Taps; ++i) {
      buffers_[i] = static_cast<B *>(buffers[i]);
      held_[i] = kNone;
    }
  }

  // Points rows[t] at the filtered source row first + t, clamped to
  // [lo, hi], for t < Taps; filter(r, buffer) fills a buffer with source
  // row r where no buffer holds it yet.
  template <class Filter>
  void Gather(int64_t first, int64_t lo, int64_t hi, Filter &&filter, const B *rows[Taps]) {
    int64_t wanted[Taps];
    bool keep[Taps] = {};
    for (int t = 0; t < Taps; ++t) {
      int64_t r = first + t;
      wanted[t] = r < lo ? lo : r > hi ? hi : r;
      for (int b = 0; b < Taps; ++b) {
        if (held_[b] == wanted[t]) keep[b] = true;
      }
    }
    for (int t = 0; t < Taps; ++t) {
      int b = Find(wanted[t]);
      if (b < 0) {
        b = 0;
        while (keep[b]) ++b;
        filter(wanted[t], buffers_[b]);
        held_[b] = wanted[t];
        keep[b] = true;
      }
      rows[t] = buffers_[b];
    }
  }

 private:
  static constexpr int64_t kNone = std::numeric_limits<int64_t>::min();

  int Find(int64_t row) const {
    for (int b = 0; b < Taps; ++b) {
      if (held_[b] == row) return b;
    }
    return -1;
  }

  B *buffers_[Taps];
  int64_t held_[Taps];
};

// Walks the result rows of a separable kernel: for result row i with
// source index k, gathers the Taps filtered rows k + firstTap .. and calls
// blend(i, rows). Rows are clamped to the image, which only the Lanczos
// taps reach past; the other modes' edge rules keep their taps inside.
template <int Taps, class B, class Filter, class Blend>
void WalkSeparable(const KernelCall &c, int firstTap, Filter &&filter, Blend &&blend) {
  const ResizePlan &plan = *c.plan;
  RowWindow<Taps, B> window(plan.rowBuffers);
  const B *rows[Taps];
  for (int32_t i = 0; i < plan.dstH; ++i) {
    window.Gather(static_cast<int64_t>(plan.y.index[i]) + firstTap, -plan.roiY, plan.rowsToEdge - 1,
                  filter, rows);
    blend(i, rows);
  }
}

}  // namespace prim::resize
