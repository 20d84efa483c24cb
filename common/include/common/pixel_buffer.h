// TPixelBuffer: the working copy of an image that the libraries compute on:
// packed rows, top-down, filled from a visagekit handle and turned back into
// one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "visagekit/visagekit.h"

namespace common {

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

// Bytes per pixel of a buffer mode: the image modes 0 grey (1), 1 RGB (3),
// 2 RGBA (4), and the working modes 3 (4 bytes), 4 (12 bytes) and 5
// (16 bytes); 0 for any other mode.
int32_t BytesPerPixel(int32_t mode);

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
  size_t RowBytes() const { return static_cast<size_t>(width) * BytesPerPixel(mode); }
  size_t ByteCount() const { return static_cast<size_t>(height) * RowBytes(); }
  // The first byte of row y, and of pixel (x, y); the caller keeps them
  // inside. Offsets are formed in 64 bits.
  uint8_t *Row(int32_t y) { return Bytes() + static_cast<size_t>(y) * RowBytes(); }
  const uint8_t *Row(int32_t y) const { return Bytes() + static_cast<size_t>(y) * RowBytes(); }
  uint8_t *Pixel(int32_t x, int32_t y) {
    return Row(y) + static_cast<size_t>(x) * BytesPerPixel(mode);
  }
  const uint8_t *Pixel(int32_t x, int32_t y) const {
    return Row(y) + static_cast<size_t>(x) * BytesPerPixel(mode);
  }
};

// A zeroed buffer of the given size and mode (negative sizes count as 0).
TPixelBuffer MakePixelBuffer(int32_t width, int32_t height, int32_t mode);

// The same with the bytes left unset, for a buffer that is written whole
// before it is read.
TPixelBuffer AllocatePixelBuffer(int32_t width, int32_t height, int32_t mode);

// Fills `buffer` with the pixels of `image` converted to `mode` (0, 1 or 2).
// VSK_NO_IMAGE, an unknown handle, an empty image or another mode give an
// empty buffer (0 x 0) and 0. Returns 0, or the code of a failing visagekit
// call (the buffer is then empty). The buffer's memory is reused, so a
// buffer filled once a frame allocates only when the image grows.
int32_t LoadRawImage(TPixelBuffer &buffer, VSK_IMAGEHANDLE image, int32_t mode);

// A new image from width x height packed pixels of `mode` (0, 1 or 2) in
// *out; an empty image when the size is 0 or the pixels are null. The
// visagekit status.
int32_t MakeImage(const uint8_t *pixels, int32_t width, int32_t height, int32_t mode,
                  VSK_IMAGEHANDLE *out);

// An image's pixels as a kernel reads them: width x height packed pixels of
// `stride` bytes (3: R, G, B; 4: R, G, B, A), rows top-down.
struct TPixelView {
  const uint8_t *pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 4;

  bool Empty() const { return pixels == nullptr || width < 1 || height < 1; }
};

// The pixels of `image` where the face library keeps them (lent, not
// copied; valid until the image changes) when they are packed RGBA, or
// packed RGB and `rgbAllowed`; otherwise converted into `copy` (RGB when
// `rgbAllowed`, else RGBA; its memory reused) and viewed there. VSK_NO_IMAGE,
// unknown handles and images that cannot be read view empty.
TPixelView ViewPixels(VSK_IMAGEHANDLE image, TPixelBuffer &copy, bool rgbAllowed = false);

// `destination` takes the pixels (as MakeImage makes them) and keeps its
// handle. Returns 0 or the code of a failing visagekit call.
int32_t StoreImage(VSK_IMAGEHANDLE destination, const uint8_t *pixels, int32_t width,
                   int32_t height, int32_t mode);

}  // namespace common
