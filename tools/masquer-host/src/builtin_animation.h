// The scene of the common case: one face photo, animated by the effect
// with a smile, an open jaw and a head turn, exported as a GIF.
#pragma once

#include <string>

#include "scene.h"

namespace mqhost {

// A scene of 48 frames at 24 frames a second on the photo's layer: the
// photo is the face layer and the bottom layer; "Total amount" is 100 (the
// muscles act in full), "Zygomatic maj L" and "Zygomatic maj R" rise to 80
// and fall (frames 0 to 16), "Jaw open" opens to 60 and closes (12 to 30),
// "OY" turns the head to 25 degrees, to -25 and back (28 to 47). The GIF
// size ("Template Width", "Template Height") is the photo's, scaled down to
// at most 320 pixels across. Steps: render every frame, then press "Export
// to GIF...".
//
// The head covers the photo's own face: the face the effect builds its head
// from (VSK_DetectAvatarFeatures, with the effect's detection settings) gives
// "Size" and "Coords" such that the rendered head's eye centres (the
// frontal grid's, "Sculpt_res/frontal.grd" of the build's data folder) fall
// on the photo's eye centres. Both are in the photo's pixels; "Size" is held
// to its slider range, 10 to 500. A photo that cannot be read, shows no
// acceptable face, or a data folder without the frontal grid leaves "Coords"
// at the photo's centre and "Size" at the effect's default.
Scene BuiltinAnimation(const std::string &photo, int32_t photo_width, int32_t photo_height,
                       const std::string &plugin);

}  // namespace mqhost
