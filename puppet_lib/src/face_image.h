// TFaceImage: one face-library image owned from construction to destruction,
// with its width and height, and the image operations the library builds on.
// A face-library call that fails inside a wrapper raises TFaceImageError,
// which the export guard turns into the call's code.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "pixel_buffer.h"
#include "visagekit/visagekit.h"

namespace puppet {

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

// The pixels of `image` (owned by anyone) as 32-bit RGBA; width, height 0
// and no pixels for an empty image or VSK_NO_IMAGE. A failing read raises
// TFaceImageError.
TPixelBuffer ReadPixels(VSK_IMAGEHANDLE image);

class TFaceImage {
 public:
  // A new empty (0 x 0) image.
  TFaceImage();
  // Takes ownership of an existing image (VSK_NO_IMAGE allowed: 0 x 0) and
  // reads its size.
  static TFaceImage Adopt(VSK_IMAGEHANDLE handle);
  ~TFaceImage();
  TFaceImage(TFaceImage &&other) noexcept;
  TFaceImage &operator=(TFaceImage &&other) noexcept;
  TFaceImage(const TFaceImage &) = delete;
  TFaceImage &operator=(const TFaceImage &) = delete;

  VSK_IMAGEHANDLE Handle() const { return handle_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // Reads the height and then the width from the face library.
  void RefreshSize();
  // Reverses this image's row order in place.
  void MirrorRows();
  // A new image: this one scaled by `factor` on both axes.
  TFaceImage Resize(double factor) const;
  // ReadPixels of this image.
  TPixelBuffer ToPixelBuffer() const { return ReadPixels(handle_); }

 private:
  explicit TFaceImage(VSK_IMAGEHANDLE handle) : handle_(handle) {}

  VSK_IMAGEHANDLE handle_ = VSK_NO_IMAGE;
  int32_t height_ = 0;
  int32_t width_ = 0;
};

}  // namespace puppet
