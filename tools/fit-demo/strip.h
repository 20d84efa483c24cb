// Renderings side by side on a plain background, for an overview picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "visagekit/visagekit.h"

namespace demo {

// The part of each rendering that goes into a strip: x, y, width and height
// in the rendering's pixels.
struct Window {
  int32_t x, y, w, h;
};

// Writes the window of each RGBA image (all of one size, the window inside
// them), scaled by `scale`, left to right over the colour `background`
// (R, G, B), to `path`. Returns 0 or a visagekit code.
int32_t SaveStrip(const std::vector<VSK_IMAGEHANDLE> &images, Window window, double scale,
                  const std::array<uint8_t, 3> &background, const char *path);

}  // namespace demo
