/*
 * Owns a face-library image handle and routes every library status through CheckImageResult, which
 * raises TFaceImageError on any nonzero code. Width and height are cached, and they are refreshed
 * only after a handle is made, adopted or resized into. A move leaves the source holding
 * VSK_NO_IMAGE at 0 x 0, so only the new owner frees the image.
 */
#include "face_image.h"

#include <string>
#include <utility>

namespace puppet {

// The message carries the code in decimal, so code -7 gives a message ending in -7.
TFaceImageError::TFaceImageError(int32_t code)
    : std::runtime_error("Corvane VisageKit Error Number " + std::to_string(code)), code_(code) {}

void CheckImageResult(int32_t code) {
  if (code != 0) throw TFaceImageError(code);
}

TFaceImage::TFaceImage() { CheckImageResult(VSK_CreateEmptyImage(&handle_)); }

TFaceImage TFaceImage::Adopt(VSK_IMAGEHANDLE handle) {
  TFaceImage image(handle);
  // Adopting VSK_NO_IMAGE skips the size queries and stays 0 x 0.
  if (handle != VSK_NO_IMAGE) image.RefreshSize();
  return image;
}

TFaceImage::~TFaceImage() { VSK_FreeImage(handle_); }

TFaceImage::TFaceImage(TFaceImage &&other) noexcept
    : handle_(std::exchange(other.handle_, VSK_NO_IMAGE)),
      height_(std::exchange(other.height_, 0)),
      width_(std::exchange(other.width_, 0)) {}

TFaceImage &TFaceImage::operator=(TFaceImage &&other) noexcept {
  if (this != &other) {
    // The held image is freed before the other's is taken over. Self-assignment is skipped, so a
    // handle is never freed while it is still held.
    VSK_FreeImage(handle_);
    handle_ = std::exchange(other.handle_, VSK_NO_IMAGE);
    height_ = std::exchange(other.height_, 0);
    width_ = std::exchange(other.width_, 0);
  }
  return *this;
}

void TFaceImage::RefreshSize() {
  CheckImageResult(VSK_GetImageHeight(handle_, &height_));
  CheckImageResult(VSK_GetImageWidth(handle_, &width_));
}

void TFaceImage::MirrorRows() { CheckImageResult(VSK_MirrorImage(handle_, false)); }

TFaceImage TFaceImage::Resize(double factor) const {
  TFaceImage resized;
  // The target is created empty first, and the resize writes into its handle. If either call
  // raises, resized's destructor frees that image.
  CheckImageResult(VSK_ResizeImage(handle_, factor, resized.handle_));
  resized.RefreshSize();
  return resized;
}

TPixelBuffer ReadPixels(VSK_IMAGEHANDLE image) {
  if (image == VSK_NO_IMAGE) return MakePixelBuffer(0, 0, VSK_MODE_RGBA32);
  int32_t width = 0, height = 0;
  CheckImageResult(VSK_GetImageWidth(image, &width));
  CheckImageResult(VSK_GetImageHeight(image, &height));
  // Written whole by the save; a failed save raises before anyone reads it.
  TPixelBuffer buffer = AllocatePixelBuffer(width, height, VSK_MODE_RGBA32);
  // An image of width or height 0 skips the save, because there are no pixels to fill.
  if (!buffer.Empty()) {
    CheckImageResult(VSK_SaveImageToBuffer(image, buffer.data.get(), VSK_MODE_RGBA32));
  }
  return buffer;
}

}  // namespace puppet
