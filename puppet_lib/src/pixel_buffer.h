// TPixelBuffer: a plain image in memory, packed rows top-down, 1, 3 or 4
// bytes a pixel by its mode (VSK_IMAGEMODE 0, 1, 2), filled from a face-library
// image and turned back into one. Sizes and offsets are formed in 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "visagekit/visagekit.h"

namespace puppet {

struct TPixelBuffer {
  std::unique_ptr<uint8_t[]> data;  // ByteCount() bytes and one spare
  int32_t width = 0;
  int32_t height = 0;
  int32_t mode = VSK_MODE_RGBA32;

  // Bytes a pixel of `mode`: 1, 3 or 4; 0 for a mode outside 0..2.
  static size_t BytesPerPixel(int32_t mode);
  size_t PixelCount() const;
  size_t ByteCount() const { return PixelCount() * BytesPerPixel(mode); }
  bool Empty() const { return PixelCount() == 0; }
  // The first byte of pixel (x, y); the caller keeps (x, y) inside.
  uint8_t *Pixel(int32_t x, int32_t y);
  const uint8_t *Pixel(int32_t x, int32_t y) const;
};

// A zero-filled buffer of width x height pixels of `mode` (negative sizes
// count as 0).
TPixelBuffer MakePixelBuffer(int32_t width, int32_t height, int32_t mode);

// The same with the bytes left unset, for a buffer that is written whole
// before it is read.
TPixelBuffer AllocatePixelBuffer(int32_t width, int32_t height, int32_t mode);

// `image` takes the buffer's size and pixels (32-bit for mode 2, 24-bit for
// mode 1, grey for mode 0) and keeps its handle; a buffer of width or height
// 0 makes it an empty image whatever its mode. Returns 0; -1 (image
// unchanged) for a non-empty buffer whose mode is outside 0..2; the
// face library's code when the image cannot be made or copied.
int32_t PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE image);

}  // namespace puppet
