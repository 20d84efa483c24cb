// The pictures of the data folder: the alpha mask of a face, the two teeth
// textures and the mouth-socket texture.
#pragma once

#include <vector>

#include "data_files.h"
#include "image_files.h"

namespace datagen {

// 512 x 512 RGBA: white, with alpha 255 inside the face (the outline points
// below, an arc over the forehead above that draws in to the temples) and a
// linear feather inward from the edge, 10 pixels across the face and 22
// down its sides; outside, alpha 3 within up to 8 pixels of the sides (the
// full 8 beside an upright stretch, less beside a slanted one) and 0
// beyond. grid holds the 66 points in its pixels.
Image MakeAlphaMask(const std::vector<GridPoint> &grid);

// 128 x 128 RGBA teeth along the arch (u from the left end to the right end
// of the strip, v up): upper teeth with the gum on top; the lower texture
// holds the lower teeth (gum below) in its upper half and the tongue in its
// lower half. Every texel is opaque: the crowns' rounded corners show the
// mouth's dark inside, never what lies behind the head. The size
// matches how large the renderer draws the teeth, since it samples
// textures without filtering them down.
Image MakeTeethTexture(bool upper);

// 64 x 64 RGB: the mouth's inside, dark red at the border (just inside the
// lips) falling to near black in the middle (deep inside).
Image MakeSocketTexture();

}  // namespace datagen
