// Row addressing: row y of an image starts at its pointer plus y times its
// byte step. The product is formed in 64 bits, so tall images with large
// steps address correctly, and a negative step walks rows upward.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace prim::detail {

template <class T>
inline T *RowAt(T *image, std::ptrdiff_t y, int32_t stepBytes) {
  using Byte = std::conditional_t<std::is_const_v<T>, const std::uint8_t, std::uint8_t>;
  return reinterpret_cast<T *>(reinterpret_cast<Byte *>(image) +
                               y * static_cast<std::ptrdiff_t>(stepBytes));
}

// A ROI whose rows lie back to back (both steps equal to the packed row
// lengths of their side) may be walked as one row of width x height
// pixels; Rows describes the walk an entry chose.
struct Rows {
  std::ptrdiff_t width;   // pixels per walked row
  std::ptrdiff_t height;  // walked rows
};

// True when a row step equals a packed row of rowBytes bytes; compared in
// 64 bits so that no product of a size and a pixel size can wrap.
inline bool Packed(int32_t stepBytes, std::int64_t rowBytes) { return stepBytes == rowBytes; }

inline Rows WalkRows(int32_t width, int32_t height, bool packed) {
  if (packed) {
    return {static_cast<std::ptrdiff_t>(width) * height, 1};
  }
  return {width, height};
}

}  // namespace prim::detail
