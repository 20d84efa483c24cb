// The wrinkle pictures: furrows drawn on a 512 x 512 picture of the frontal
// neutral face (the picture the alpha mask is drawn on, with its 66 points
// as grid), in the wrinkle-mask encoding, each encoded pixel turned into
// RGB through the Lab-to-RGB table and stored with alpha 255:
// - byte 0, the lightness change dL (a share of full lightness, -0.36 to
//   0.36): trunc(dL / 0.72 x 200 + 128); a furrow is a dark groove (down to
//   about -0.16) with a faint light rim;
// - bytes 1 and 2, the chroma ratio r (0.5 to 1.5): trunc((r / 2 - 0.5) x
//   140 + 128); the groove is slightly more saturated (r up to 1.1).
// Where nothing is drawn the encoding is neutral (128, 128, 128).
// Both sides of the face are drawn; the avatar library keeps the half of a
// left or right muscle.
#pragma once

#include <array>
#include <vector>

#include "muscle_set.h"

namespace datagen::furrow {

enum Kind {
  kForehead,    // horizontal lines across the forehead: frontalis
  kFrown,       // vertical lines between the brows and a line across the nose root: corrugator, procerus
  kSmileFolds,  // the folds from the nose wings past the mouth corners: zygomatic major
  kEyeCorners,  // the crow's feet at the outer eye corners: orbicularis oculi
  kChin,        // the groove under the lower lip and the dimpled chin: mentalis
  kKindCount
};

// The picture (named "<kind>.png") with the face grid it is drawn on.
FurrowPicture Draw(Kind kind, const std::vector<GridPoint>& faceGrid);

// The feature points that steer the picture onto a face: those around its
// furrows.
std::array<bool, 66> Landmarks(Kind kind);

// The encoded bytes of a lightness change and chroma ratio (see above).
std::array<uint8_t, 3> Encode(double lightnessChange, double chromaRatio);

}  // namespace datagen::furrow
