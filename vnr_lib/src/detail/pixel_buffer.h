// The working copy of an image (common::TPixelBuffer: packed rows,
// top-down, 1, 3 or 4 bytes a pixel for modes 0, 1, 2), and how this
// library fills it from a face-library handle and writes it back. Every
// image export reads its images through LoadRawImage (or, on the per-frame
// road, views them where they lie: detail/frame_io.h) and hands results back
// through WriteBack or MakeImage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/face_image.h"
#include "common/pixel_buffer.h"
#include "visagekit/visagekit.h"

namespace vnr {

using common::BytesPerPixel;
using common::MakePixelBuffer;
using common::TByteVector;
using common::TPixelBuffer;

// The image's pixels converted to `mode`. VSK_NO_IMAGE, an unknown handle or
// an image whose pixels cannot be read gives an empty buffer.
TPixelBuffer LoadRawImage(VSK_IMAGEHANDLE image, int32_t mode);

// The image's width and height (0 x 0 for VSK_NO_IMAGE or unknown handles).
void ImageSize(VSK_IMAGEHANDLE image, int32_t *width, int32_t *height);

// `image` takes the buffer's size, mode and pixels and keeps its handle and
// its memory (unchanged when that fails); an empty buffer makes it an empty
// image (0 x 0 RGB, as VSK_CreateEmptyImage makes them). The face library's
// status.
int32_t WriteBack(const TPixelBuffer &buffer, VSK_IMAGEHANDLE image);

// A new image from the buffer in *out (an empty image for an empty buffer).
// The face library's status.
int32_t MakeImage(const TPixelBuffer &buffer, VSK_IMAGEHANDLE *out);

// Copies the first three bytes of every 4-byte pixel of `rgba` from the
// 3-byte pixels of `rgb`; the alpha bytes stay. Both hold the same pixel count.
void PutColourBytes(const TPixelBuffer &rgb, TPixelBuffer *rgba);

}  // namespace vnr
