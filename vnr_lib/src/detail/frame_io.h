// Reading an image's pixels where the face library keeps them, and the
// reused buffer a per-frame export computes its frame in before it writes it
// back (WriteBack), so that reading and writing copy no frame more
// than once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "detail/pixel_buffer.h"
#include "visagekit/visagekit.h"

namespace vnr {

// An image's colour pixels as a kernel reads them: width x height packed
// pixels of `stride` bytes, 3 (R, G, B) or 4 (R, G, B, A). They are the
// image's own, lent by the face library and valid until the image changes,
// except for a grey image (or one the library cannot lend), whose pixels are
// converted to RGB into `copy`. VSK_NO_IMAGE and unknown handles read empty.
struct TColourPixels {
  const uint8_t *pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 3;
  TPixelBuffer copy;  // the pixels, when they had to be converted

  size_t PixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  bool Empty() const { return PixelCount() == 0; }
  bool SameSize(int32_t w, int32_t h) const { return width == w && height == h; }
};

TColourPixels ViewColourPixels(VSK_IMAGEHANDLE image);

// The same with 4-byte pixels always: an image of another mode is converted
// to RGBA (alpha 255) into `copy`.
TColourPixels ViewRgbaPixels(VSK_IMAGEHANDLE image);

// This thread's frame buffer, sized to width x height pixels of `mode`, its
// bytes undefined. It is kept from call to call, so a frame computed on every
// call allocates (and faults its pages in) only when frames grow. An export
// holds it only while it runs, and none calls another that uses it.
TPixelBuffer &ThreadFrame(int32_t width, int32_t height, int32_t mode);

}  // namespace vnr
