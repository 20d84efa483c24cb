// The image held behind a handle, and the size limits every image obeys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "visagekit/visagekit.h"

namespace vsk {

// Largest side and largest pixel buffer an image may have. Files and
// arguments asking for more are refused before any allocation.
constexpr int32_t kMaxSide = 1 << 15;
constexpr int64_t kMaxBytes = int64_t{1} << 30;

struct Image {
  int32_t width = 0;
  int32_t height = 0;
  VSK_IMAGEMODE mode = VSK_MODE_RGB24;
  std::vector<uint8_t> pixels;  // packed rows, top-down

  bool Empty() const { return width == 0 || height == 0; }
};

// A caller may pass any int32 as a mode: the mode type is fixed to int32_t,
// so every such value is a value of the type, and only three are modes.
static_assert(std::is_same_v<std::underlying_type_t<VSK_IMAGEMODE>, int32_t>);
inline bool ModeValid(VSK_IMAGEMODE mode) {
  return mode == VSK_MODE_GREY8 || mode == VSK_MODE_RGB24 || mode == VSK_MODE_RGBA32;
}

inline int32_t BytesPerPixel(VSK_IMAGEMODE mode) {
  return mode == VSK_MODE_GREY8 ? 1 : mode == VSK_MODE_RGB24 ? 3 : 4;
}

// True when a width x height image keeps within the limits in every mode, so
// any of its buffer sizes fits an int32.
inline bool SizeAllowed(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height * 4 <= kMaxBytes;
}

// A zero-filled image; the caller has checked SizeAllowed.
inline Image MakeImage(int32_t width, int32_t height, VSK_IMAGEMODE mode) {
  Image image;
  image.width = width;
  image.height = height;
  image.mode = mode;
  image.pixels.assign(static_cast<size_t>(width) * height * BytesPerPixel(mode), 0);
  return image;
}

}  // namespace vsk
