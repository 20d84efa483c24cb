#pragma once
// Mapping a frame onto a palette with Floyd-Steinberg error diffusion.

#include <cstdint>
#include <vector>

#include "bitmap.h"
#include "nearest_colour.h"

namespace flipreel {

// Maps every pixel of `frame` to a palette index (`palette` not empty) and
// returns the indices, top row first, one byte per pixel.
//
// Rows are scanned in serpentine order (even rows left to right, odd rows
// right to left) to keep the diffusion from drifting to one side. The
// quantisation error of a pixel (its value after the diffused error is added
// and clamped to 0..255, minus the chosen entry) goes 7/16 to the next pixel
// in scan direction and 3/16, 5/16, 1/16 to the three pixels below (behind,
// under, ahead). Errors are kept in sixteenths; the sum that reaches a pixel
// is rounded half up. Error that would leave the frame is dropped. A frame
// whose colours are all in the palette maps without error.
std::vector<uint8_t> DitherFloydSteinberg(const Bitmap &frame, const std::vector<Rgb> &palette);

// The same diffusion with the nearest entry found by NearestColourReference;
// the fast version must return the same indices.
std::vector<uint8_t> DitherFloydSteinbergReference(const Bitmap &frame,
                                                   const std::vector<Rgb> &palette);

}  // namespace flipreel
