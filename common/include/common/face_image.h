// TFaceImage: one face-library image owned from construction to destruction,
// with its width and height, and the image operations the libraries and the
// plug-in build on. A face-library call that fails inside a wrapper raises
// TFaceImageError, which the caller's exception barrier turns into its own
// error result; it never crosses an export.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "common/pixel_buffer.h"
#include "visagekit/visagekit.h"

namespace common {

// "Corvane VisageKit Error Number %d" for the failing call's code.
class TFaceImageError : public std::runtime_error {
 public:
  explicit TFaceImageError(int32_t code);
  int32_t Code() const { return code_; }

 private:
  int32_t code_;
};

// Does nothing for 0; raises TFaceImageError for any other code, negative or
// positive.
void CheckImageResult(int32_t code);

// The pixels of `image` (owned by anyone) in `mode` (0, 1 or 2); width,
// height 0 and no pixels for an empty image or VSK_NO_IMAGE. A failing read
// raises TFaceImageError.
TPixelBuffer ReadPixels(VSK_IMAGEHANDLE image, int32_t mode = VSK_MODE_RGBA32);

// A new image (a new handle in *image) holding the buffer's pixels; an empty
// image when the buffer has no pixels, whatever its mode. 0; -1 for a
// non-empty buffer whose mode is outside 0..2; or the face library's code.
int32_t PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE *image);

// The same into an existing image, which keeps its handle (and is left
// unchanged on any failure).
int32_t PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE image);

class TFaceImage {
 public:
  // A new empty (0 x 0) image.
  TFaceImage();
  // Takes ownership of an existing image (VSK_NO_IMAGE allowed: 0 x 0) and
  // reads its size; the image is freed when that read fails.
  static TFaceImage Adopt(VSK_IMAGEHANDLE handle);
  ~TFaceImage();
  TFaceImage(TFaceImage &&other) noexcept;
  TFaceImage &operator=(TFaceImage &&other) noexcept;
  TFaceImage(const TFaceImage &) = delete;
  TFaceImage &operator=(const TFaceImage &) = delete;

  VSK_IMAGEHANDLE Handle() const { return handle_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Reads the height and then the width from the face library (after a call
  // changed the image).
  void RefreshSize();
  // Reverses this image's row order in place.
  void MirrorRows();
  // New images: a copy; this image scaled by one factor, or one per axis; the
  // rectangle (x1, y1) to (x2, y2), both corners inclusive.
  TFaceImage Copy() const;
  TFaceImage Resize(double factor) const;
  TFaceImage ResizeXY(double fx, double fy) const;
  TFaceImage CopyRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  // ReadPixels of this image in buffer mode 0, 1 or 2 (its size read afresh,
  // so a call that changed the image needs no RefreshSize first); another
  // mode gives a buffer of the known size without pixels.
  TPixelBuffer ToPixelBuffer(int32_t mode = VSK_MODE_RGBA32) const;

 private:
  explicit TFaceImage(VSK_IMAGEHANDLE handle) : handle_(handle) {}

  VSK_IMAGEHANDLE handle_ = VSK_NO_IMAGE;
  int32_t height_ = 0;
  int32_t width_ = 0;
};

}  // namespace common
