// What the measuring aid reads off a resampled picture beside its
// reference, on the luma of the pixels inside a margin (away from the
// edges, where the edge rule decides): sharpness and PSNR as every
// measuring tool reads them (picture_measures.h), and overshoot.
#pragma once

#include "image.h"
#include "picture_measures.h"

namespace measure {

// The luma (BT.601) of an RGB or RGBA picture, or its grey.
picture_measures::Plane LumaOf(const vsk::Image &image);

// How far `test` goes beyond [lo, hi] inside the region, in levels (0 when
// it stays within).
double Overshoot(const picture_measures::Plane &test, double lo, double hi,
                 const picture_measures::Region &region);

}  // namespace measure
