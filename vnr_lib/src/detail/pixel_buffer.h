// The working copy of an image: packed rows, top-down, 1, 3 or 4 bytes a
// pixel (modes 0, 1, 2), filled from a face-library handle and written back
// into one. Every image export reads its images through LoadRawImage and
// hands results back through PixelBufferToImage or MakeImage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "visagekit/visagekit.h"

namespace vnr {

// Leaves new bytes uninitialised on resize: a buffer that is filled from an
// image at once need not be cleared first.
template <typename T>
struct TNoInitAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TNoInitAllocator<U>;
  };
  TNoInitAllocator() = default;
  template <typename U>
  TNoInitAllocator(const TNoInitAllocator<U> &) {}
  template <typename U>
  void construct(U *p) noexcept {
    ::new (static_cast<void *>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U *p, Args &&...args) {
    ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
  }
};

using TByteVector = std::vector<uint8_t, TNoInitAllocator<uint8_t>>;

struct TPixelBuffer {
  TByteVector data;  // width x height x BytesPerPixel(mode) bytes
  int32_t width = 0;
  int32_t height = 0;
  int32_t mode = VSK_MODE_RGB24;

  size_t PixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  bool Empty() const { return PixelCount() == 0; }
  bool SameSize(const TPixelBuffer &other) const {
    return width == other.width && height == other.height;
  }
  uint8_t *Bytes() { return data.data(); }
  const uint8_t *Bytes() const { return data.data(); }
};

inline int32_t BytesPerPixel(int32_t mode) {
  return mode == VSK_MODE_GREY8 ? 1 : (mode == VSK_MODE_RGBA32 ? 4 : 3);
}

// A zeroed buffer of the given size and mode (negative sizes count as 0).
TPixelBuffer MakePixelBuffer(int32_t width, int32_t height, int32_t mode);

// The image's pixels converted to `mode`. VSK_NO_IMAGE, an unknown handle or
// an image whose pixels cannot be read gives an empty buffer.
TPixelBuffer LoadRawImage(VSK_IMAGEHANDLE image, int32_t mode);

// The image's colour pixels in its own colour mode (32-bit stays 32-bit,
// anything else reads as 24-bit), so that no per-pixel conversion runs where
// only the first three bytes of each pixel are used.
TPixelBuffer LoadColourImage(VSK_IMAGEHANDLE image);

// The image's width and height (0 x 0 for VSK_NO_IMAGE or unknown handles).
void ImageSize(VSK_IMAGEHANDLE image, int32_t *width, int32_t *height);

// `image` takes the buffer's size, mode and pixels and keeps its identity; an
// empty buffer makes it an empty image.
void PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE image);

// A new image from the buffer in *out (an empty image for an empty buffer).
// The face library's status.
int32_t MakeImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE *out);

// Copies the first three bytes of every 4-byte pixel of `rgba` from the
// 3-byte pixels of `rgb`; the alpha bytes stay. Both hold the same pixel count.
void PutColourBytes(const TPixelBuffer &rgb, TPixelBuffer *rgba);

}  // namespace vnr
