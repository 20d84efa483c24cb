/*
 * Implements the checked wrappers around the face library's image handles and the packed pixel
 * buffers they trade with. Each TFaceImage method that makes a new image first creates an empty
 * image, lets the library fill that handle, then rereads the size. Any non-zero library result
 * becomes a TFaceImageError through CheckImageResult. TPixelBuffer owns a heap block sized from
 * BytesPerPixel, and moves hand the pointers over and leave the source empty. PixelBufferToImage
 * and ToPixelBuffer convert between the two forms.
 */
#include "face_image.h"

#include <new>
#include <string>
#include <utility>

namespace masquer {

TFaceImageError::TFaceImageError(int32_t code)
    : std::runtime_error("Corvane VisageKit Error Number " + std::to_string(code)), code_(code) {}

void CheckImageResult(int32_t code) {
  if (code != 0) throw TFaceImageError(code);
}

int32_t BytesPerPixel(int32_t mode) {
  switch (mode) {
    case 0: return 1;
    case 1: return 3;
    case 2:
    case 3: return 4;
    case 4: return 12;
    case 5: return 16;
    default: return 0;
  }
}

// An unknown mode or a negative side leaves data null, so the buffer holds no pixels; otherwise
// the spare byte follows the last row, e.g. 2 x 3 in mode 1 takes 2 x 3 x 3 + 1 = 19 bytes.
TPixelBuffer::TPixelBuffer(int32_t w, int32_t h, int32_t m) : width(w), height(h), mode(m) {
  if (BytesPerPixel(mode) == 0 || width < 0 || height < 0) return;
  size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(mode) + 1;
  data = new uint8_t[bytes];
  cursor = data;
}

// The source keeps its mode but loses its pointers and size, so its destructor frees nothing.
TPixelBuffer::TPixelBuffer(TPixelBuffer &&other) noexcept
    : data(std::exchange(other.data, nullptr)),
      cursor(std::exchange(other.cursor, nullptr)),
      width(std::exchange(other.width, 0)),
      height(std::exchange(other.height, 0)),
      mode(other.mode) {}

TPixelBuffer &TPixelBuffer::operator=(TPixelBuffer &&other) noexcept {
  if (this != &other) {
    Release();
    data = std::exchange(other.data, nullptr);
    cursor = std::exchange(other.cursor, nullptr);
    width = std::exchange(other.width, 0);
    height = std::exchange(other.height, 0);
    mode = other.mode;
  }
  return *this;
}

void TPixelBuffer::Release() {
  delete[] data;
  data = cursor = nullptr;
}

// A zero side yields an empty image whatever the mode; the row stride is formed in 64 bits, so
// width 1,000,000,000 in mode 2 (4e9 bytes) is refused instead of wrapping.
int32_t PixelBufferToImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE *image) {
  if (buffer.width == 0 || buffer.height == 0) return VSK_CreateEmptyImage(image);
  if (buffer.mode < 0 || buffer.mode > 2) return -1;
  int64_t scanLine = int64_t{buffer.width} * BytesPerPixel(buffer.mode);
  if (scanLine > INT32_MAX) return VSK_ERR_BAD_ARGUMENT;
  return VSK_LoadImageFromBuffer(image, buffer.data, buffer.width, buffer.height,
                                 static_cast<int32_t>(scanLine),
                                 static_cast<VSK_IMAGEMODE>(buffer.mode));
}

TFaceImage::TFaceImage() { CheckImageResult(VSK_CreateEmptyImage(&handle_)); }

// If reading the size fails, the adopted handle is freed before the error travels on, so it is not
// leaked.
TFaceImage::TFaceImage(VSK_IMAGEHANDLE adopted) : handle_(adopted) {
  try {
    RefreshSize();
  } catch (...) {
    VSK_FreeImage(handle_);
    throw;
  }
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
    if (handle_ != VSK_NO_IMAGE) VSK_FreeImage(handle_);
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

TFaceImage TFaceImage::Copy() const {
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

// An out-of-range mode returns a buffer that carries size and mode but null data, with no library
// call.
TPixelBuffer TFaceImage::ToPixelBuffer(int32_t mode) const {
  if (mode < VSK_MODE_GREY8 || mode > VSK_MODE_RGBA32) {
    TPixelBuffer none;
    none.width = width_;
    none.height = height_;
    none.mode = mode;
    return none;
  }
  TPixelBuffer buffer(width_, height_, mode);
  // The library is asked to save only when the buffer got memory and the image has pixels.
  if (buffer.data != nullptr && width_ != 0 && height_ != 0)
    CheckImageResult(VSK_SaveImageToBuffer(handle_, buffer.data, static_cast<VSK_IMAGEMODE>(mode)));
  return buffer;
}

}  // namespace masquer
