// Layout of the face-and-head mesh: a grid of rays from the head's centre,
// 80 columns around the vertical axis and 68 rows from the crown to the neck,
// dense on the face. The mouth opening is a slit of 18 missing quads between
// the upper inner-lip row and the lower inner-lip row; its rim is the
// 38-vertex inner-lip ring.
//
// Columns are numbered by k = -39 .. 40 (k = 0 faces the viewer, negative k
// lies on the image's left, k = 40 at the back); rows by r = 0 .. 67 from the
// crown down. Vertices are numbered naturally as r * 80 + (k + 39) before the
// renumbering that gives the role vertices their fixed numbers.
#pragma once

#include <vector>

#include "mesh.h"

namespace datagen {

struct GridCell {
  int row = 0;
  int k = 0;
};

namespace grid {

inline constexpr int kColumns = 80;
inline constexpr int kRowsAbove = 40;  // rows above the upper inner-lip row
inline constexpr int kRowsBelow = 26;  // rows below the lower inner-lip row
inline constexpr int kRows = kRowsAbove + 2 + kRowsBelow;
inline constexpr int kUpperLipRow = kRowsAbove;      // upper rim of the slit
inline constexpr int kLowerLipRow = kRowsAbove + 1;  // lower rim of the slit
inline constexpr int kMouthHalfWidth = 9;            // rim columns k = -9 .. 9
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

// The inner-lip ring in ring order: the upper rim from the left corner to
// the right corner, then the lower rim back to the left corner.
std::vector<GridCell> InnerLipRing();

}  // namespace grid

// The neutral, closed-mouth face region: vertices on the head surface,
// frontal planar uv, quads wound counter-clockwise seen from outside.
Region BuildNeutralFace();

}  // namespace datagen
