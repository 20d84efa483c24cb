// The scene of the common case: one face photo, animated by the effect
// with a smile, an open jaw and a head turn, exported as a GIF.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scene.h"

namespace mqhost {

struct Point {
  double x = 0, y = 0;
};

// "Coords" (photo pixels) and "Size" (percent) of the effect's head.
struct HeadPlacement {
  Point coords;
  double size = 0;
};

// The placement that puts a head whose eye centres lie at headLeft and
// headRight in its rendering (pixels from the rendering's centre) with its
// eyes on faceLeft and faceRight (photo pixels): the rendering is scaled by
// the ratio of the eye distances ("Size" held to its slider range, 10 to
// 500) and moved as the avatar renderer moves it, less than half a pixel
// more so that its corner falls on a whole pixel and the renderer's
// sub-pixel shift leaves it as sharp as it was. No placement for a head
// whose eyes coincide.
std::optional<HeadPlacement> EyesOnEyes(Point faceLeft, Point faceRight, Point headLeft,
                                        Point headRight);

// EyesOnEyes for the face's 66 points (photo pixels, in the order of
// visagekit/feature_points.h) and the head's eyes where the frontal grid
// has them ("Sculpt_res/frontal.grd" of the build's data folder). No
// placement without a readable 66-point frontal grid.
std::optional<HeadPlacement> HeadOnFace(const std::vector<Point> &face);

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
// "Size" and "Coords" by HeadOnFace. A photo that cannot be read, shows no
// acceptable face, or a data folder without the frontal grid leaves "Coords"
// at the photo's centre and "Size" at the effect's default.
Scene BuiltinAnimation(const std::string &photo, int32_t photo_width, int32_t photo_height,
                       const std::string &plugin);

}  // namespace mqhost
