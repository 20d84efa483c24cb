// TPixelBuffer: a plain packed pixel buffer filled from a visagekit image.
#pragma once

#include <cstdint>
#include <vector>

#include "sculptlib/sculptlib.h"

namespace sculpt {

// Bytes per pixel of a buffer mode: 0 grey 1, 1 RGB 3, 2 RGBA 4, 3 four-byte
// pixels 4, 4 twelve-byte pixels 12, 5 sixteen-byte pixels 16; 0 for any
// other mode.
int BytesPerPixel(int32_t mode);

// Rows top-down, packed; the storage holds one byte more than
// width x height x bytes per pixel.
struct TPixelBuffer {
  std::vector<uint8_t> storage;
  int32_t width = 0;
  int32_t height = 0;
  int32_t mode = 0;

  uint8_t *data() { return storage.empty() ? nullptr : storage.data(); }
  const uint8_t *data() const { return storage.empty() ? nullptr : storage.data(); }
};

// Fills `buffer` with the pixels of `image` converted to `mode` (0, 1 or 2).
// Any other mode, an unknown handle or an empty image gives an empty buffer
// (0 x 0, no pixels). Returns 0 or the code of a failing visagekit call
// (the buffer is then empty). The buffer's memory is reused when it is
// large enough.
int32_t LoadRawImage(TPixelBuffer &buffer, VSK_IMAGEHANDLE image, int32_t mode);

// Deep copy of a buffer by its mode.
void CopyRawImage(TPixelBuffer &destination, const TPixelBuffer &source);

}  // namespace sculpt

namespace sculpt {

// Makes an image of width x height packed pixels of `mode` (0, 1 or 2; rows
// top-down) and copies it into `destination`, which keeps its handle. Null
// pixels or a zero size store an empty image. Returns 0 or the code of a
// failing visagekit call.
int32_t StoreImage(VSK_IMAGEHANDLE destination, const uint8_t *pixels, int32_t width,
                   int32_t height, int32_t mode);

}  // namespace sculpt
