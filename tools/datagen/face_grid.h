// Layout of the face-and-head mesh: a grid of rays from the head's centre,
// 80 columns around the vertical axis and 68 rows from the crown to the neck,
// dense on the face. The mouth opening is a slit of 16 missing quads between
// the upper inner-lip row and the lower inner-lip row, from corner to corner.
//
// The region is a shell open at the back: the columns beyond the head's
// outline seen from the front keep their vertices but carry no quads. The
// fit gives every drawn vertex the photo's texel at its frontal position, so
// a back of the head would wear the face a second time, and the renderer,
// whose depth is the model's own z, would show it beside the far cheek of a
// turned head.
//
// Columns are numbered by k = grid::kFirstColumn .. grid::kBackColumn (k = 0
// faces the viewer, negative k lies on the image's left, kBackColumn at the
// back); rows by r = 0 .. grid::kRows - 1 from the crown down. Vertices are
// numbered naturally as r * grid::kColumns + (k - grid::kFirstColumn) before
// the renumbering that gives the role vertices their fixed numbers.
#pragma once

#include <vector>

#include "mesh.h"

namespace datagen {

struct GridCell {
  int row = 0;
  int k = 0;
};

namespace grid {

inline constexpr int kFirstColumn = -39;  // the image's left, beside the back column
inline constexpr int kBackColumn = 40;    // at the back of the head
inline constexpr int kColumns = kBackColumn - kFirstColumn + 1;
inline constexpr int kRowsAbove = 40;  // rows above the upper inner-lip row
inline constexpr int kRowsBelow = 26;  // rows below the lower inner-lip row
inline constexpr int kRows = kRowsAbove + 2 + kRowsBelow;
inline constexpr int kUpperLipRow = kRowsAbove;      // upper rim of the slit
inline constexpr int kLowerLipRow = kRowsAbove + 1;  // lower rim of the slit
inline constexpr int kMouthHalfWidth = 9;            // the lips meet at k = -9 and 9
// The opening runs nearly out to the mouth corners: the rims meet one
// column inside them and stay together up to the corner. An opening that
// stopped well short of the corners would leave a band of quads joining the
// lips there, which the open jaw stretches into sheets of skin across the
// mouth; one that reached the corner vertex itself would end where the fit
// drags that vertex out over the cheek beside it, folding the mesh, and a
// turned head would look through the fold past the inner mouth.
inline constexpr int kSlitHalfWidth = kMouthHalfWidth - 1;
inline constexpr int kCrownVertex = kRows * kColumns;
inline constexpr int kNeckVertex = kCrownVertex + 1;
inline constexpr int kVertexCount = kNeckVertex + 1;

int NaturalIndex(int row, int k);
// The crown lies in row -1 and the neck's base in row kRows.
GridCell CellOf(int naturalIndex);

// Ray angles in degrees: azimuth about the vertical axis (0 facing the
// viewer, positive toward +x) and elevation above the horizontal.
double Azimuth(int k);
double Elevation(int row, int k);
// The neutral head's surface where the ray of cell (row, k) meets it.
Vec3 NeutralSurface(int row, int k);

// The ring the inner mouth hangs on, in ring order: 19 cells on the upper
// lip from the left to the right, then 19 on the lower lip back to the left.
// It runs kMouthRingRows rows above the rim, at least as far below it (see
// LowerRingRow), and kMouthRingColumns columns beyond the corners: the
// renderer closes the opening with a fan pushed back along the model's z,
// which slides sideways against the lips when the head turns, so it must be
// larger than the opening it closes.
// Its four ends, on the lip line at each side, are vertices of their own
// (RingEndCell): no ring of skin vertices can close the far corner of a
// head turned 30 degrees, since a skin vertex pushed back lands at least as
// far from the outline as the push slides it, and a fitted face often has
// that corner nearer its outline than that; past the fan one then sees the
// inside of the far cheek, whose texture fades out at the outline.
inline constexpr int kMouthRingRows = 2;
inline constexpr int kMouthRingColumns = 5;
std::vector<GridCell> MouthRing();

// On the lower lip the ring drops kLowerRingDrop rows further at the slit's
// ends and twice that at the corner columns. Toward the corners a spread or
// rounded mouth turns its lower lip away from the view of a head turned 30
// degrees, so the rows under the far corner crowd onto its rim in the
// picture, and the fan's edge from the corner cell, pushed back and slid
// toward the near side, cut across the rim: a sliver of the opening beside
// the far corner showed the far cheek's inside, whose texture fades out at
// the outline. Lower at the corners alone, the fan stays behind the middle of
// the lower lip, which pressed lips roll in behind the upper one.
inline constexpr int kLowerRingDrop = 1;
// The row of the ring's lower-lip cell in column k.
int LowerRingRow(int k);

// How far the renderer pushes the ring back along the model's z, in model
// units.
inline constexpr double kInnerMouthPush = 0.13;
// Where the ring's ends lie once pushed back: under the skin of the lip line
// kRingEndBeyond columns beyond the mouth corner, kRingEndDepth along its
// inward normal. There, in every head and, as the fields move them like the
// skin around, in every expression, they carry the fan past the far corner
// of a head turned up to 30 degrees; two columns out, the far end of a
// rounded mouth's lip line, whose corners come in, stayed open by a pixel or
// two on a face turned in its photo, and so did three or four columns out on
// a rounded mouth of a photo that grins. The depth leaves room for the fit's
// warp and the fields, which move the floating vertices by their values in
// front of the skin: the fan must never come out in front of the cheek,
// where it would hide the skin and show the socket.
inline constexpr int kRingEndBeyond = 5;
inline constexpr double kRingEndDepth = 0.05;

// The cell of a ring end: side -1 is the image's left, +1 its right; row
// kUpperLipRow or kLowerLipRow. It lies in a column beyond the drawn ones,
// so it carries no quad and may float kInnerMouthPush in front of the skin.
GridCell RingEndCell(int side, int row);

// Places the ring's ends in `face` (natural numbering) from the lip line
// beside its mouth corners; the normals are those of the neutral head.
void PlaceRingEnds(Region &face);

}  // namespace grid

// The frontal planar texture map of the base heads: the face fills the
// middle of the texture.
UV FrontalUv(Vec3 p);

// The neutral, closed-mouth face region: vertices on the head surface,
// frontal planar uv, quads wound counter-clockwise seen from outside.
Region BuildNeutralFace();

}  // namespace datagen
