// Geometry on images. Every operation works on whole pixels of any mode, so
// all four channels of RGBA images move together. Arguments have been
// checked by the caller: sizes are within the image limits.
#pragma once

#include "image.h"
#include "resize_plan.h"

namespace vsk {

// The rectangle (x1, y1)-(x2, y2), corners inclusive, of `src`; x2 >= x1,
// y2 >= y1. Pixels outside `src` are 0, or with `replicate` the nearest
// edge pixel (then `src` is not empty).
Image CopyRect(const Image &src, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool replicate);

// `src` (not empty) scaled to width x height (both >= 1) with `filters`;
// see resize_plan.h for the sampling and resize.cpp for the rounding.
Image Resize(const Image &src, int32_t width, int32_t height, const ResizeFilters &filters = {});

// Reverses each row (horizontal) or the order of the rows.
void Mirror(Image &image, bool horizontal);

// `src` turned by `degrees` about (cx, cy): see VSK_RotateImageCenter.
Image Rotate(const Image &src, double degrees, double cx, double cy);

// Rounds a channel value to the nearest byte, halves up, clamped to 0..255.
// Written without branches so that loops of it vectorise: v + 0.5 held to
// 0..255 and truncated (NaN gives 0).
inline uint8_t ToByte(double v) {
  double t = v + 0.5;
  t = t > 0.0 ? t : 0.0;
  t = t < 255.0 ? t : 255.0;
  return static_cast<uint8_t>(static_cast<int32_t>(t));
}

}  // namespace vsk
