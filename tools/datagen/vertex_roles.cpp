#include "vertex_roles.h"

#include <cassert>

#include "face_grid.h"

namespace datagen {
namespace {

struct Role {
  GridCell cell;
  int number;
};

std::vector<Role> RoleCells() {
  using namespace grid;
  const int up = kUpperLipRow, low = kLowerLipRow;
  // The socket's octagon reaches well past the inner mouth's ring on every
  // side, straight edges included: the renderer hides whatever lies behind
  // the ring's fan, and only the socket can fill what it hides. The fan sits
  // behind the lips and slides sideways against them when the head turns,
  // and a smile or a raised upper lip moves the ring with the lips. The
  // octagon's upper and lower sides reach out as far as the ring: on a
  // turned head the far corner's column lies behind the outline, and the
  // edges from it to sides ending above and below the mouth corners cut
  // across the spread corner's end of the fan.
  const int corner = kMouthHalfWidth + kMouthRingColumns + 4;
  const int side = kMouthHalfWidth + kMouthRingColumns;
  const int above = up - kMouthRingRows - 2, below = low + kMouthRingRows + 2;
  const auto &ring = roles::kSocketRing;
  return {{{up, 0}, roles::kUpperInnerLip},   {{low, 0}, roles::kLowerInnerLip},
          {{up - 1, 0}, roles::kTeethAnchor}, {{up, -corner}, ring[0]},
          {{above, -side}, ring[1]},          {{above, 0}, ring[2]},
          {{above, side}, ring[3]},           {{up, corner}, ring[4]},
          {{below, side}, ring[5]},           {{below, 0}, ring[6]},
          {{below, -side}, ring[7]}};
}

}  // namespace

FaceNumbering NumberFace() {
  const int count = grid::kVertexCount;
  FaceNumbering numbering;
  numbering.number.assign(count, -1);
  std::vector<bool> taken(count, false);
  for (const Role &role : RoleCells()) {
    const int natural = grid::NaturalIndex(role.cell.row, role.cell.k);
    numbering.number[natural] = role.number;
    taken[role.number] = true;
  }
  int next = 0;
  for (int natural = 0; natural < count; ++natural) {
    if (numbering.number[natural] >= 0) continue;
    while (taken[next]) ++next;
    numbering.number[natural] = next++;
  }
  for (const GridCell &cell : grid::MouthRing()) {
    numbering.mouthRing.push_back(numbering.number[grid::NaturalIndex(cell.row, cell.k)]);
  }
  return numbering;
}

std::vector<GridCell> CellsByNumber(const FaceNumbering &numbering) {
  std::vector<GridCell> cells(numbering.number.size());
  for (size_t natural = 0; natural < numbering.number.size(); ++natural) {
    cells[numbering.number[natural]] = grid::CellOf(int(natural));
  }
  return cells;
}

Region Renumbered(const Region &natural, const std::vector<int> &number) {
  assert(number.size() == natural.vertices.size());
  Region out;
  out.vertices.resize(natural.vertices.size());
  out.uv.resize(natural.uv.size());
  for (size_t i = 0; i < number.size(); ++i) {
    out.vertices[number[i]] = natural.vertices[i];
    out.uv[number[i]] = natural.uv[i];
  }
  out.quads = natural.quads;
  for (Quad &q : out.quads) {
    for (int32_t &i : q) i = number[i];
  }
  return out;
}

}  // namespace datagen
