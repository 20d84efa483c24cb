// The pictures of the data folder: the alpha mask of a face, the two teeth
// textures and the mouth-socket texture.
#pragma once

#include <vector>

#include "data_files.h"
#include "image_files.h"

namespace datagen {

// 512 x 512 RGBA: white, with alpha 255 inside the face (the outline points
// below, an arc over the forehead above) and a linear feather of 10 pixels
// inward from the edge; 0 outside. grid holds the 66 points in its pixels.
Image MakeAlphaMask(const std::vector<GridPoint>& grid);

// 256 x 256 RGBA teeth along the arch (u from the left end to the right end
// of the strip, v up): upper teeth with the gum on top, lower teeth with the
// gum below; the biting edge's tooth corners are transparent.
Image MakeTeethTexture(bool upper);

// 64 x 64 RGB: dark red-brown, nearly uniform.
Image MakeSocketTexture();

}  // namespace datagen
