/*
 * Wraps face-library images so that failures arrive as exceptions. CheckImageResult turns any
 * nonzero code into a TFaceImageError. ReadPixels and PixelBufferToImage copy pixels between
 * handles and TPixelBuffer, taking only image modes. TFaceImage owns one handle: a move hands it
 * on and leaves the source holding VSK_NO_IMAGE at 0 x 0. Each producing method creates an empty
 * image, has the library fill it, then caches its size with RefreshSize; the cached size changes
 * only there.
 */
#include "common/face_image.h"

#include <string>
#include <utility>

namespace common {

TFaceImageError::TFaceImageError(int32_t code)
    : std::runtime_error("Corvane VisageKit Error Number " + std::to_string(code)), code_(code) {}

void CheckImageResult(int32_t code) {
  // Positive codes throw as well as negative ones; Guarded turns a positive code into -1.
  if (code != 0) throw TFaceImageError(code);
}

namespace {

bool ImageMode(int32_t mode) { return mode >= VSK_MODE_GREY8 && mode <= VSK_MODE_RGBA32; }

}  // namespace

TPixelBuffer ReadPixels(VSK_IMAGEHANDLE image, int32_t mode) {
  // Returns before any library call; the empty buffer still carries the requested mode.
  if (image == VSK_NO_IMAGE) return MakePixelBuffer(0, 0, mode);
  int32_t width = 0, height = 0;
  CheckImageResult(VSK_GetImageWidth(image, &width));
  // Both sizes are read before anything is allocated, so a failing read throws with nothing to
  // release.
  CheckImageResult(VSK_GetImageHeight(image, &height));
  // Written whole by the save; a failed save raises before anyone reads it.
  TPixelBuffer buffer = AllocatePixelBuffer(width, height, mode);
  // A 0 x N or N x 0 image gives an empty buffer without calling the save.
  if (!buffer.Empty()) {
    CheckImageResult(
        VSK_SaveImageToBuffer(image, buffer.Bytes(), static_cast<VSK_IMAGEMODE>(mode)));
  }
  return buffer;
}

int32_t PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE *image) {
  // An empty buffer becomes an empty image before its mode is checked, so any mode passes.
  if (buffer.Empty()) return VSK_CreateEmptyImage(image);
  if (!ImageMode(buffer.mode)) return -1;
  return MakeImage(buffer.Bytes(), buffer.width, buffer.height, buffer.mode, image);
}

int32_t PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE image) {
  if (!buffer.Empty() && !ImageMode(buffer.mode)) return -1;
  return StoreImage(image, buffer.Bytes(), buffer.width, buffer.height, buffer.mode);
}

// Throws when creation fails; the destructor then never runs, so no handle is freed.
TFaceImage::TFaceImage() { CheckImageResult(VSK_CreateEmptyImage(&handle_)); }

TFaceImage TFaceImage::Adopt(VSK_IMAGEHANDLE handle) {
  TFaceImage image(handle);
  // If RefreshSize throws, the local image's destructor frees the adopted handle on the way out.
  if (handle != VSK_NO_IMAGE) image.RefreshSize();
  return image;
}

TFaceImage::~TFaceImage() {
  if (handle_ != VSK_NO_IMAGE) VSK_FreeImage(handle_);
}

TFaceImage::TFaceImage(TFaceImage &&other) noexcept
    : handle_(std::exchange(other.handle_, VSK_NO_IMAGE)),
      height_(std::exchange(other.height_, 0)),
      width_(std::exchange(other.width_, 0)) {}

TFaceImage &TFaceImage::operator=(TFaceImage &&other) noexcept {
  if (this != &other) {
    // Releases the image held now before taking the other's, so it is not leaked.
    if (handle_ != VSK_NO_IMAGE) VSK_FreeImage(handle_);
    handle_ = std::exchange(other.handle_, VSK_NO_IMAGE);
    height_ = std::exchange(other.height_, 0);
    width_ = std::exchange(other.width_, 0);
  }
  return *this;
}

void TFaceImage::RefreshSize() {
  // Height is read first: when the width read fails, height_ is already new and width_ still old.
  CheckImageResult(VSK_GetImageHeight(handle_, &height_));
  CheckImageResult(VSK_GetImageWidth(handle_, &width_));
}

void TFaceImage::MirrorRows() { CheckImageResult(VSK_MirrorImage(handle_, false)); }

TFaceImage TFaceImage::Copy() const {
  // When the copy fails, copy's destructor frees the new empty image while the exception
  // propagates.
  TFaceImage copy;
  CheckImageResult(VSK_CopyImage(handle_, copy.handle_));
  copy.RefreshSize();
  return copy;
}

TFaceImage TFaceImage::Resize(double factor) const {
  TFaceImage scaled;
  CheckImageResult(VSK_ResizeImage(handle_, factor, scaled.handle_));
  scaled.RefreshSize();
  return scaled;
}

TFaceImage TFaceImage::ResizeXY(double fx, double fy) const {
  TFaceImage scaled;
  CheckImageResult(VSK_ResizeImageXY(handle_, fx, fy, scaled.handle_));
  scaled.RefreshSize();
  return scaled;
}

TFaceImage TFaceImage::CopyRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  TFaceImage cut;
  CheckImageResult(VSK_CopyRect(handle_, x1, y1, x2, y2, cut.handle_));
  cut.RefreshSize();
  return cut;
}

TPixelBuffer TFaceImage::ToPixelBuffer(int32_t mode) const {
  // Pixel data stays empty and the size is the cached one, not read again.
  if (!ImageMode(mode)) {
    TPixelBuffer none;
    none.width = width_;
    none.height = height_;
    none.mode = mode;
    return none;
  }
  return ReadPixels(handle_, mode);
}

}  // namespace common
