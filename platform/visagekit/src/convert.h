// Pixel conversions between the three modes.
#pragma once

#include "image.h"

namespace vsk {

// Writes the pixels of `image` converted to `mode`, packed top-down, to `out`
// (width x height x BytesPerPixel(mode) bytes). Grey or RGB to RGBA gives
// alpha 255; RGBA to RGB drops alpha; grey replicates into R, G and B; colour
// to grey is the BT.601 luma (299 R + 587 G + 114 B) / 1000 rounded half up,
// exact in integers, alpha ignored.
void ConvertPixels(const Image &image, VSK_IMAGEMODE mode, uint8_t *out);

// `image` converted to `mode` as a new image.
Image ConvertImage(const Image &image, VSK_IMAGEMODE mode);

}  // namespace vsk
