/*
 * Changes a region's vertices in place, by rotation, by scaling about a centre or by a warp, or
 * writes its texture coordinates from the vertex positions. The fit moves the face, eyes and
 * socket through WarpRegion. It then calls MapRegionTexture with the alignment's inverse scale and
 * offset, so each texture coordinate follows the warped vertex.
 */
#include "fit/region_ops.h"

#include <algorithm>
#include <cmath>

namespace sculpt {

void RotateRegion(TRegion &region, float rx, float ry, float rz) {
  const float cx = std::cos(rx), sx = std::sin(rx);
  const float cy = std::cos(ry), sy = std::sin(ry);
  const float cz = std::cos(rz), sz = std::sin(rz);
  for (TVector3f &v : region.vertices) {
    // Each step reads only the previous step's values and v is written last, so all three turns
    // start from the original vertex.
    const float y1 = cx * v.y + sx * v.z;
    const float z1 = cx * v.z - sx * v.y;
    const float x2 = cy * v.x - sy * z1;
    const float z2 = sy * v.x + cy * z1;
    const float x3 = cz * x2 - sz * y1;
    const float y3 = sz * x2 + cz * y1;
    v = TVector3f{x3, y3, z2};
  }
}

void RotateFace(TModel &model, float rx, float ry, float rz) {
  // Every region turns about the origin, not about a centre of the face.
  for (TRegion &region : model.regions) RotateRegion(region, rx, ry, rz);
}

void ScaleRegion(TRegion &region, float sx, float sy, float sz, float cx, float cy, float cz) {
  for (TVector3f &v : region.vertices) {
    v = TVector3f{(v.x - cx) * sx + cx, (v.y - cy) * sy + cy, (v.z - cz) * sz + cz};
  }
}

void WarpRegion(TRegion &region, const TInterpolator3D &warp) {
  std::vector<TVector3f> moved;
  // The result goes into a separate vector and then replaces the vertices.
  warp.Interpolate(region.vertices, moved);
  region.vertices = std::move(moved);
}

void MapRegionTexture(TRegion &region, float scale, TPointf offset) {
  // Clamps to 0..1. For example, 1.3 becomes 1 and -0.2 becomes 0.
  const auto unit = [](float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); };
  // Only quads present in both lists are mapped; texture coordinates that no such corner names
  // keep their old values.
  const size_t quads = std::min(region.quads.size(), region.textureQuads.size());
  for (size_t q = 0; q < quads; ++q) {
    for (int k = 0; k < 4; ++k) {
      // Corner k of the mesh quad gives the position and corner k of the texture quad the slot. A
      // slot shared by several corners keeps the last value written.
      const int32_t a = region.quads[q].v[k], b = region.textureQuads[q].v[k];
      if (a < 0 || static_cast<size_t>(a) >= region.vertices.size()) continue;
      if (b < 0 || static_cast<size_t>(b) >= region.uv.size()) continue;
      const TVector3f &v = region.vertices[a];
      region.uv[b] = TPointf{unit(scale * v.x + offset.x), unit(scale * v.y + offset.y)};
    }
  }
}

}  // namespace sculpt
