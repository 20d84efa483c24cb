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
  const auto& ring = roles::kSocketRing;
  return {{{up, 0}, roles::kUpperInnerLip},  {{low, 0}, roles::kLowerInnerLip},
          {{up - 1, 0}, roles::kTeethAnchor}, {{up, -12}, ring[0]},
          {{up - 2, -6}, ring[1]},            {{up - 2, 0}, ring[2]},
          {{up - 2, 6}, ring[3]},             {{up, 12}, ring[4]},
          {{low + 2, 6}, ring[5]},            {{low + 2, 0}, ring[6]},
          {{low + 2, -6}, ring[7]}};
}

}  // namespace

FaceNumbering NumberFace() {
  const int count = grid::kVertexCount;
  FaceNumbering numbering;
  numbering.number.assign(count, -1);
  std::vector<bool> taken(count, false);
  for (const Role& role : RoleCells()) {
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
  for (const GridCell& cell : grid::InnerLipRing()) {
    numbering.innerLipRing.push_back(numbering.number[grid::NaturalIndex(cell.row, cell.k)]);
  }
  return numbering;
}

Region Renumbered(const Region& natural, const std::vector<int>& number) {
  assert(number.size() == natural.vertices.size());
  Region out;
  out.vertices.resize(natural.vertices.size());
  out.uv.resize(natural.uv.size());
  for (size_t i = 0; i < number.size(); ++i) {
    out.vertices[number[i]] = natural.vertices[i];
    out.uv[number[i]] = natural.uv[i];
  }
  out.quads = natural.quads;
  for (Quad& q : out.quads) {
    for (int32_t& i : q) i = number[i];
  }
  return out;
}

}  // namespace datagen
