// The plug-in's image wrappers.
//
// TPixelBuffer: a plain packed pixel block {data, cursor, width, height,
// mode}, rows top-down, one spare byte after the last row. Bytes a pixel by
// mode: 0 -> 1, 1 -> 3, 2 and 3 -> 4, 4 -> 12, 5 -> 16; another mode holds
// no pixels. Sizes are formed in 64 bits.
//
// TFaceImage: owns one visagekit image handle and knows its size. Every
// visagekit call it makes is checked: a non-zero result raises
// TFaceImageError ("Corvane VisageKit Error Number <code>"), which the entry
// point's barrier turns into an error result; it never reaches the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "visagekit/visagekit.h"

namespace masquer {

class TFaceImageError : public std::runtime_error {
 public:
  explicit TFaceImageError(int32_t code);
  int32_t code() const { return code_; }

 private:
  int32_t code_;
};

// Does nothing for 0; raises TFaceImageError for any other code.
void CheckImageResult(int32_t code);

// Bytes a pixel of a buffer mode; 0 for an unknown mode.
int32_t BytesPerPixel(int32_t mode);

struct TPixelBuffer {
  uint8_t *data = nullptr;
  uint8_t *cursor = nullptr;  // equals data while the buffer holds pixels
  int32_t width = 0;
  int32_t height = 0;
  int32_t mode = 0;

  TPixelBuffer() = default;
  // Allocates width x height x BytesPerPixel(mode) + 1 bytes (nothing for an
  // unknown mode); throws std::bad_alloc.
  TPixelBuffer(int32_t width, int32_t height, int32_t mode);
  ~TPixelBuffer() { Release(); }
  TPixelBuffer(TPixelBuffer &&other) noexcept;
  TPixelBuffer &operator=(TPixelBuffer &&other) noexcept;
  TPixelBuffer(const TPixelBuffer &) = delete;
  TPixelBuffer &operator=(const TPixelBuffer &) = delete;

  size_t RowBytes() const { return static_cast<size_t>(width) * BytesPerPixel(mode); }
  uint8_t *Row(int32_t y) const { return data + static_cast<size_t>(y) * RowBytes(); }
  void Release();
};

// A new image (a new handle in *image) holding the buffer's pixels; an empty
// image when width x height is 0. 0, -1 for a mode outside 0..2, or the
// visagekit code.
int32_t PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE *image);

class TFaceImage {
 public:
  // A new empty (0 x 0) image.
  TFaceImage();
  // Takes over an image handle that the caller made; reads its size.
  explicit TFaceImage(VSK_IMAGEHANDLE adopted);
  ~TFaceImage();
  TFaceImage(TFaceImage &&other) noexcept;
  TFaceImage &operator=(TFaceImage &&other) noexcept;
  TFaceImage(const TFaceImage &) = delete;
  TFaceImage &operator=(const TFaceImage &) = delete;

  VSK_IMAGEHANDLE Handle() const { return handle_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Reads the size from the library again (after a call changed the image).
  void RefreshSize();
  // New images: a copy; this image scaled by one factor, or one per axis; the
  // rectangle (x1, y1) to (x2, y2), both corners inclusive.
  TFaceImage Copy() const;
  TFaceImage Resize(double factor) const;
  TFaceImage ResizeXY(double fx, double fy) const;
  TFaceImage CopyRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  // The pixels in buffer mode 0, 1 or 2 (another mode gives a buffer
  // without pixels).
  TPixelBuffer ToPixelBuffer(int32_t mode) const;

 private:
  VSK_IMAGEHANDLE handle_ = VSK_NO_IMAGE;
  int32_t height_ = 0;
  int32_t width_ = 0;
};

}  // namespace masquer
