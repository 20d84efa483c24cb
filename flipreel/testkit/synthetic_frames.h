#pragma once
// Synthetic frames that look like the tool's real input: rendered heads
// flattened on white.

#include <cstdint>

#include "bitmap.h"

namespace flipreel::testkit {

// A smooth diagonal colour gradient, changing with `phase`.
Bitmap GradientFrame(int32_t width, int32_t height, int phase);

// A rendered-looking frame: a soft background gradient with a shaded,
// slightly textured skin-coloured head (eyes, mouth) that shifts with
// `phase`. Deterministic for the same arguments.
Bitmap HeadFrame(int32_t width, int32_t height, int phase);

// A frame of `colours` (<= 256) distinct colours laid out in vertical bands.
Bitmap BandFrame(int32_t width, int32_t height, int colours);

}  // namespace flipreel::testkit
