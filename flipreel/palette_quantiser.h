#pragma once
// Choosing at most N colours for a frame.

#include <vector>

#include "bitmap.h"

namespace flipreel {

// The palette of a frame with at most `maxColours` (>= 1) entries.
//
// A frame with at most `maxColours` distinct colours gets exactly those
// colours (sorted by their 0xRRGGBB value), so it is stored without loss.
// Any other frame goes through QuantiseVariance. An empty frame gets one
// black entry.
std::vector<Rgb> ChoosePalette(const Bitmap &frame, int maxColours);

// The distinct colours of `frame` sorted by 0xRRGGBB, or an empty vector when
// there are more than `maxColours` of them.
std::vector<Rgb> DistinctColours(const Bitmap &frame, int maxColours);

// Variance-minimising box splitting (Wu's quantiser). The frame's colours are
// counted in a 32 x 32 x 32 grid (the top five bits of each channel) with
// their count, sums and sums of squares, accumulated into a summed-volume
// table so that the statistics of any box of cells cost eight look-ups. Then,
// starting from the whole cube, the box with the largest summed squared
// error is cut in two, on the axis and plane that leave the least error,
// until there are `maxColours` boxes or no box can be cut. Each palette entry
// is the mean of the pixels in its box, rounded to nearest. All statistics are
// exact integers, so the result does not depend on the order of the pixels.
std::vector<Rgb> QuantiseVariance(const Bitmap &frame, int maxColours);

}  // namespace flipreel
