// The scene of the common case: one face photo, animated by the effect
// with a smile, an open jaw and a head turn, exported as a GIF.
#pragma once

#include <string>

#include "scene.h"

namespace mqhost {

// A scene of 48 frames at 24 frames a second on the photo's layer: the
// photo is the face layer and the bottom layer; "Zygomatic maj L" and
// "Zygomatic maj R" rise to 80 and fall (frames 0 to 16), "Jaw open" opens
// to 60 and closes (12 to 30), "OY" turns the head to 25 degrees, to -25
// and back (28 to 47). "Coords" is the photo's centre; the GIF size
// ("Template Width", "Template Height") is the photo's, scaled down to at
// most 320 pixels across. Steps: render every frame, then press
// "Export to GIF...".
Scene BuiltinAnimation(const std::string &photo, int32_t photo_width, int32_t photo_height,
                       const std::string &plugin);

}  // namespace mqhost
