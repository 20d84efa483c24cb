#include "detail/frame_io.h"

namespace vnr {

namespace {

// The image's own pixels when they are RGBA, or RGB and `rgbAllowed`;
// otherwise a copy converted to `copyMode`.
TColourPixels View(VSK_IMAGEHANDLE image, bool rgbAllowed, VSK_IMAGEMODE copyMode) {
  TColourPixels colour;
  TImageView view{};
  if (image == VSK_NO_IMAGE || VSK_ViewImagePixels(image, &view) != VSK_OK) return colour;
  if (view.width < 1 || view.height < 1) return colour;
  const int32_t stride = view.mode == VSK_MODE_RGBA32                ? 4
                         : view.mode == VSK_MODE_RGB24 && rgbAllowed ? 3
                                                                     : 0;
  if (stride != 0 && view.scanLine == view.width * stride) {
    colour.pixels = view.pixels;
    colour.width = view.width;
    colour.height = view.height;
    colour.stride = stride;
    return colour;
  }
  colour.copy = LoadRawImage(image, copyMode);
  colour.pixels = colour.copy.Bytes();
  colour.width = colour.copy.width;
  colour.height = colour.copy.height;
  colour.stride = BytesPerPixel(copyMode);
  return colour;
}

}  // namespace

TColourPixels ViewColourPixels(VSK_IMAGEHANDLE image) {
  return View(image, true, VSK_MODE_RGB24);
}

TColourPixels ViewRgbaPixels(VSK_IMAGEHANDLE image) {
  return View(image, false, VSK_MODE_RGBA32);
}

TPixelBuffer &ThreadFrame(int32_t width, int32_t height, int32_t mode) {
  thread_local TPixelBuffer frame;
  frame.width = width < 0 ? 0 : width;
  frame.height = height < 0 ? 0 : height;
  frame.mode = mode;
  frame.data.resize(frame.ByteCount());
  return frame;
}

}  // namespace vnr
