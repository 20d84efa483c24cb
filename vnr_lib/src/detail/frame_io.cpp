#include "detail/frame_io.h"

namespace vnr {

namespace {

// The image's own pixels when they are RGBA, or RGB and `rgbAllowed`;
// otherwise a copy converted (common::ViewPixels).
TColourPixels View(VSK_IMAGEHANDLE image, bool rgbAllowed) {
  TColourPixels colour;
  const common::TPixelView view = common::ViewPixels(image, colour.copy, rgbAllowed);
  if (view.Empty()) return colour;
  colour.pixels = view.pixels;
  colour.width = view.width;
  colour.height = view.height;
  colour.stride = view.stride;
  return colour;
}

}  // namespace

TColourPixels ViewColourPixels(VSK_IMAGEHANDLE image) { return View(image, true); }

TColourPixels ViewRgbaPixels(VSK_IMAGEHANDLE image) { return View(image, false); }

TPixelBuffer &ThreadFrame(int32_t width, int32_t height, int32_t mode) {
  thread_local TPixelBuffer frame;
  frame.width = width < 0 ? 0 : width;
  frame.height = height < 0 ? 0 : height;
  frame.mode = mode;
  frame.data.resize(frame.ByteCount());
  return frame;
}

}  // namespace vnr
