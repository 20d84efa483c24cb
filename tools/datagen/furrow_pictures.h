// The wrinkle pictures: furrows drawn on a 512 x 512 picture of the frontal
// neutral face (the picture the alpha mask is drawn on, with its 66 points
// as grid), in the wrinkle-mask encoding, each encoded pixel turned into
// RGB through the Lab-to-RGB table and stored with alpha 255:
// - byte 0, the lightness change dL (a share of full lightness, -0.36 to
//   0.36): trunc(dL / 0.72 x 200 + 128);
// - bytes 1 and 2, the ratios of the red-green and of the yellow-blue
//   chroma (0.5 to 1.5 each): trunc((r / 2 - 0.5) x 140 + 128), which the
//   engine applies at full strength as the factor 1 + (r - 1) / 2 on the
//   texel's chroma. A fold's shadow is more saturated, as the creases of
//   skin in photos are: the engine adds the same lightness change on every
//   skin and only scales its chroma, so on a pale face, whose chroma is
//   small, a shadow with the chroma kept reads grey; too large a factor
//   reads orange on a strongly coloured face.
// Where nothing is drawn the encoding is neutral (128, 128, 128).
// A furrow is drawn as a fold of skin shaded as light from above shows it: a
// narrow dark crease, the lit bulge of skin beside it and a soft shadow
// (on both sides for the folds between the brows, on the chin and at the
// eye corners). The forehead pictures also light the skin under the brow
// their muscle raises.
// The avatar library keeps the left half of the picture of a muscle whose
// name ends in 'L' (and 16 texture columns past the middle), the right half
// for 'R'. The pictures of the folds near the middle (forehead, between the
// brows) therefore come in one picture per side, each with only its own
// side's folds; the others hold both sides.
#pragma once

#include <array>
#include <vector>

#include "brow_line.h"
#include "muscle_set.h"

namespace datagen::furrow {

enum Kind {
  kForehead,       // folds over the outer half of the brow: lateral frontalis (per side)
  kFrown,          // upright folds between the brows: corrugator (per side)
  kSmileFolds,     // the folds from the nose wings past the mouth corners: zygomatic major
  kEyeCorners,     // the crow's feet at the outer eye corners: orbicularis oculi
  kForeheadInner,  // folds over the inner half of the brow: medial frontalis (per side)
  kNoseRoot,       // folds across the root of the nose: procerus
  kChin,           // the fold across the chin's ball: mentalis (per side)
};

// The file name of the picture of `kind` for a muscle of `side` (the side
// matters only for the kinds drawn per side: "<kind>_L.png" or
// "<kind>_R.png", else "<kind>.png").
std::string PictureName(Kind kind, Side side, const BrowLine &brow);

// The frontal neutral face every picture is drawn on: its 66 points (each
// picture's grid), its brow line, which places the forehead folds, and the
// alpha mask drawn on those points, whose fade the brow folds keep clear
// of. Made once for all the pictures.
struct Canvas {
  std::vector<GridPoint> grid;
  BrowLine brow;
  Image alphaMask;
};
Canvas CanvasOf(const GenericHead &generic);

// The picture of `kind` for a muscle of `side`, named by PictureName, with
// the canvas's grid.
FurrowPicture Draw(Kind kind, Side side, const Canvas &canvas);

// The feature points that steer the picture onto a face: those around its
// furrows, or for the forehead's folds all of them, as for the alpha mask.
std::array<bool, 66> Landmarks(Kind kind);

// The encoded bytes of a lightness change and the two chroma ratios (see
// above).
std::array<uint8_t, 3> Encode(double lightnessChange, double redRatio, double yellowRatio);

}  // namespace datagen::furrow
