/*
 * Closes the mouth opening by building the inner-mouth region as a fan of triangles lying
 * kInnerMouthDepth behind the face mesh. CanBuildInnerMouth checks that every face index the fan
 * will read exists, and it must pass before BuildInnerMouthRegion, which reads those indices
 * without checks.
 */
#include "mouth.h"

#include <algorithm>

namespace sculpt {

bool CanBuildInnerMouth(const TModel &model, const std::vector<int32_t> &ring) {
  if (model.regions.empty()) return false;
  // The count is widened to int64 so comparing it with the int32 indices in the lambda cannot
  // narrow.
  const auto count = static_cast<int64_t>(model.regions[SCULPT_REGION_FACE].vertices.size());
  const auto inside = [count](int32_t v) { return v >= 0 && v < count; };
  return inside(kMouthCentreVertexA) && inside(kMouthCentreVertexB) &&
         std::all_of(ring.begin(), ring.end(), inside);
}

void BuildInnerMouthRegion(TModel &model, const std::vector<int32_t> &ring) {
  const std::vector<TVector3f> &face = model.regions[SCULPT_REGION_FACE].vertices;
  TRegion &mouth = model.regions[SCULPT_REGION_INNER_MOUTH];
  const size_t n = ring.size();
  // Each triangle gets three vertices of its own, with none shared, so a ring of 4 gives 12
  // vertices and 4 quads. An empty ring leaves all four lists empty.
  mouth.vertices.resize(3 * n);
  mouth.uv.assign(3 * n, TPointf{0, 0});
  mouth.quads.resize(n);
  mouth.textureQuads.resize(n);
  const TVector3f &a = face[kMouthCentreVertexA], &b = face[kMouthCentreVertexB];
  const TVector3f centre{0.5f * a.x + 0.5f * b.x, 0.5f * a.y + 0.5f * b.y, 0.5f * a.z + 0.5f * b.z};
  const auto behind = [](TVector3f v) { return TVector3f{v.x, v.y, v.z - kInnerMouthDepth}; };
  for (size_t k = 0; k < n; ++k) {
    const auto i = static_cast<int32_t>(3 * k);
    mouth.vertices[i] = behind(face[ring[k]]);
    // The modulo closes the fan, so with n = 4 triangle 3 joins ring[3] and ring[0].
    mouth.vertices[i + 1] = behind(face[ring[(k + 1) % n]]);
    mouth.vertices[i + 2] = behind(centre);
    mouth.quads[k] = TQuad{{i, i + 1, i + 2, i + 2}};
    // The texture quads reuse the vertex indices, which is valid because uv has exactly 3n
    // entries, all (0, 0).
    mouth.textureQuads[k] = mouth.quads[k];
  }
}

}  // namespace sculpt
