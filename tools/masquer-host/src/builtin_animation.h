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

// "Coords" (photo pixels), "Size" (percent) and "OZ" (degrees) of the
// effect's head.
struct HeadPlacement {
  Point coords;
  double size = 0;
  double roll = 0;
};

// The placement that puts a head whose 66 points lie at `head` in its
// rendering (pixels from the rendering's centre) on a face whose 66 points
// lie at `face` (photo pixels), both in the order of
// visagekit/feature_points.h: the weighted least-squares similarity of the
// inner points (all but the outline and the jaw, 5 to 21, which the face
// library finds where the face meets the background and the head has on its
// silhouette), each eye centre weighing as much as the other inner points
// together. The head is rolled ("OZ") by the similarity's tilt, so that it
// leans as the face leans, and scaled by its scale, but no more than the
// scale across alone of the face set upright: a face turned aside shows its
// width foreshortened, and the frontal head is made no wider. "Size" is
// held to its slider range (10 to 500), and the head is moved as the avatar
// renderer moves it, less than half a pixel more, so that its corner falls
// on a whole pixel and the renderer's sub-pixel shift leaves it as sharp as
// it was. No placement for point lists of another length, or a head or face
// whose inner points coincide.
std::optional<HeadPlacement> HeadOnPoints(const std::vector<Point> &face,
                                          const std::vector<Point> &head);

// HeadOnPoints for the head as the frontal grid has it
// ("Sculpt_res/frontal.grd" of the build's data folder). No placement
// without a readable 66-point frontal grid.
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
// "Size", "Coords" and "OZ" by HeadOnFace. A photo that cannot be read, shows
// no acceptable face, or a data folder without the frontal grid leaves
// "Coords" at the photo's centre and "Size" and "OZ" at the effect's
// defaults.
Scene BuiltinAnimation(const std::string &photo, int32_t photo_width, int32_t photo_height,
                       const std::string &plugin);

}  // namespace mqhost
