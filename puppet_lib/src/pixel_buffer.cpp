/*
 * Sizes, addresses and converts packed pixel buffers. Negative widths and heights are stored as 0,
 * and byte counts come from PixelCount times BytesPerPixel in size_t. PixelBufferToImage builds a
 * temporary face-library image, copies it into the caller's handle, and then frees the temporary.
 */
#include "pixel_buffer.h"

#include <algorithm>
#include <cstdint>

namespace puppet {

size_t TPixelBuffer::BytesPerPixel(int32_t mode) {
  switch (mode) {
    case VSK_MODE_GREY8: return 1;
    case VSK_MODE_RGB24: return 3;
    case VSK_MODE_RGBA32: return 4;
    default: return 0;
  }
}

size_t TPixelBuffer::PixelCount() const {
  if (width <= 0 || height <= 0) return 0;
  // Multiplied in size_t, so 50000 x 50000 gives 2.5e9 pixels without int32 overflow.
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

uint8_t *TPixelBuffer::Pixel(int32_t x, int32_t y) {
  return data.get() + (static_cast<size_t>(y) * static_cast<size_t>(width) +
                        static_cast<size_t>(x)) * BytesPerPixel(mode);
}

const uint8_t *TPixelBuffer::Pixel(int32_t x, int32_t y) const {
  return const_cast<TPixelBuffer *>(this)->Pixel(x, y);
}

namespace {

TPixelBuffer SizedBuffer(int32_t width, int32_t height, int32_t mode) {
  TPixelBuffer buffer;
  buffer.width = std::max(width, 0);
  buffer.height = std::max(height, 0);
  buffer.mode = mode;
  return buffer;
}

}  // namespace

TPixelBuffer MakePixelBuffer(int32_t width, int32_t height, int32_t mode) {
  TPixelBuffer buffer = SizedBuffer(width, height, mode);
  // Value-initialised, so every byte, the spare one included, is 0.
  buffer.data = std::make_unique<uint8_t[]>(buffer.ByteCount() + 1);
  return buffer;
}

TPixelBuffer AllocatePixelBuffer(int32_t width, int32_t height, int32_t mode) {
  TPixelBuffer buffer = SizedBuffer(width, height, mode);
  // The bytes are left indeterminate, so every byte must be written before anything reads it.
  buffer.data = std::make_unique_for_overwrite<uint8_t[]>(buffer.ByteCount() + 1);
  return buffer;
}

int32_t PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE image) {
  VSK_IMAGEHANDLE made = VSK_NO_IMAGE;
  int32_t status = VSK_OK;
  if (buffer.Empty()) {
    status = VSK_CreateEmptyImage(&made);
  } else {
    const size_t bytesPerPixel = TPixelBuffer::BytesPerPixel(buffer.mode);
    const size_t scanLine = bytesPerPixel * static_cast<size_t>(buffer.width);
    // The stride must fit int32: a width of 600000000 at 4 bytes a pixel exceeds it and returns
    // -1. An unknown mode gives 0 bytes a pixel and returns -1 the same way.
    if (bytesPerPixel == 0 || scanLine > INT32_MAX) return -1;
    status = VSK_LoadImageFromBuffer(&made, buffer.data.get(), buffer.width, buffer.height,
                                     static_cast<int32_t>(scanLine),
                                     static_cast<VSK_IMAGEMODE>(buffer.mode));
  }
  // The copy runs only after a successful make. The temporary is freed whatever the status, so the
  // caller's image keeps its own handle.
  if (status == VSK_OK) status = VSK_CopyImage(made, image);
  VSK_FreeImage(made);
  return status;
}

}  // namespace puppet
