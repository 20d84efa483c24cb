// Renderings side by side on a grey background, for an overview picture.
#pragma once

#include <vector>

#include "visagekit/visagekit.h"

namespace demo {

// Writes the RGBA images (all of one size) scaled by `scale`, left to right
// over grey, to `path`. Returns 0 or a visagekit code.
int32_t SaveStrip(const std::vector<VSK_IMAGEHANDLE> &images, double scale, const char *path);

}  // namespace demo
