// The face-region vertex numbers the head-model library addresses directly,
// and the renumbering that gives the grid's role vertices those numbers.
#pragma once

#include <array>
#include <vector>

#include "face_grid.h"
#include "mesh.h"

namespace datagen {

namespace roles {
// The fit hangs the open mouth's upper teeth from the anchor but never lets
// their lower edge drop below 371, so 371 is the lower inner lip: were it the
// upper one, the upper teeth would always end behind the upper lip.
inline constexpr int kUpperInnerLip = 415;  // middle of the upper inner lip
inline constexpr int kLowerInnerLip = 371;  // middle of the lower inner lip
inline constexpr int kTeethAnchor = 1683;   // on the upper lip, just above 415
// The ring the mouth socket hangs on, in ring order: left corner, upper left,
// top middle, upper right, right corner, lower right, bottom middle, lower
// left. The socket's centre takes x from 228 and y, z from 718.
inline constexpr std::array<int, 8> kSocketRing = {718, 2775, 228, 1829, 441, 2038, 1130, 2976};
}  // namespace roles

struct FaceNumbering {
  std::vector<int> number;     // natural grid index -> final vertex number
  std::vector<int> mouthRing;  // the 38 ring vertices, final numbers, ring order
};

// Gives the role vertices their fixed numbers; every other vertex keeps its
// natural order in the numbers left over.
FaceNumbering NumberFace();

// The grid cell of every face vertex, by its final number.
std::vector<GridCell> CellsByNumber(const FaceNumbering &numbering);

// The region with its vertices (and uv) moved to their final numbers and its
// quads rewritten accordingly.
Region Renumbered(const Region &natural, const std::vector<int> &number);

}  // namespace datagen
