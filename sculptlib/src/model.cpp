/*
 * Holds the region and model types' own methods plus the two helpers that read and replace every
 * region's vertex list at once. A region copy carries only the mesh lists, and its consistency
 * check compares quad indices with the list lengths. A model creates its texture image on
 * construction and frees it on destruction, and it cannot be copied, so each texture is released
 * exactly once.
 */
#include "model.h"

#include <algorithm>

namespace sculpt {

// quadVisible, vertexUsed and sourceLine are left as they were in this region.
void TRegion::CopyMeshFrom(const TRegion &src) {
  extraPoints1 = src.extraPoints1;
  extraPoints2 = src.extraPoints2;
  quads = src.quads;
  textureQuads = src.textureQuads;
  vertices = src.vertices;
  uv = src.uv;
}

// Checks the lengths first, because the loop below indexes textureQuads with every quad number.
bool TRegion::IsConsistent() const {
  if (quads.size() != textureQuads.size()) return false;
  const auto inside = [](const TQuad &q, size_t count) {
    return std::all_of(q.v.begin(), q.v.end(),
                       [count](int32_t i) { return i >= 0 && static_cast<size_t>(i) < count; });
  };
  // A quad such as {0, 1, 2, 9} fails when vertices holds 9 entries, since index 9 is out of
  // range.
  for (size_t q = 0; q < quads.size(); ++q) {
    if (!inside(quads[q], vertices.size()) || !inside(textureQuads[q], uv.size())) return false;
  }
  return true;
}

TModel::TModel(bool noMask)
    : useMask(!noMask),
      points3D(kFeaturePointCount, TVector3f{0, 0, 0}),
      vertexOfPoint(kFeaturePointCount, 0) {
  VSK_CreateEmptyImage(&texture);
}

TModel::~TModel() { VSK_FreeImage(texture); }

void VSK_GetModelVertices(const TModel &model, RegionVertexLists &lists) {
  lists.resize(model.regions.size());
  for (size_t r = 0; r < model.regions.size(); ++r) lists[r] = model.regions[r].vertices;
}

// The lists are taken by value and moved into the regions, so a caller passing an rvalue avoids
// any copy.
void VSK_SetModelVertices(TModel &model, RegionVertexLists lists) {
  model.regions.resize(lists.size());
  for (size_t r = 0; r < lists.size(); ++r) model.regions[r].vertices = std::move(lists[r]);
}

}  // namespace sculpt
