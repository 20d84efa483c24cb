#include "render_region.h"

#include <cassert>

namespace sculpt {

namespace {

constexpr float kDepthOffset = 10;

TPointf TexelOf(TPointf uv, const TPixelBuffer &texture) {
  const auto W = static_cast<float>(texture.width), H = static_cast<float>(texture.height);
  float s = uv.x * W;
  if (s > W - 2) s = W - 2;
  if (s < 0) s = 0;
  float t = (H - 1) - uv.y * H;
  if (t > H - 2) t = H - 2;
  if (t < 0) t = 0;
  return TPointf{s, t};
}

}  // namespace

void RenderRegion(RenderTarget &target, const TRegion &region, const TPixelBuffer &texture,
                  const ModelTransforms &transforms, bool blend) {
  assert(region.IsConsistent());
  // 1. One texture coordinate per vertex; a later quad overwrites.
  std::vector<TPointf> vertexUv(region.vertices.size(), TPointf{0, 0});
  for (size_t q = 0; q < region.quads.size(); ++q) {
    for (int k = 0; k < 4; ++k)
      vertexUv[region.quads[q].v[k]] = region.uv[region.textureQuads[q].v[k]];
  }
  // 2. Viewport of the target.
  const std::array<int32_t, 4> viewport = {0, 0, target.width - 1, target.height - 1};
  // 3. Each quad as two triangles.
  for (const TQuad &quad : region.quads) {
    std::array<TriangleCorner, 4> corner;
    bool projected = true;
    for (int k = 0; k < 4; ++k) {
      const TVector3f &p = region.vertices[quad.v[k]];
      float winZ = 0;
      corner[k].model = p;
      projected =
          projected && ProjectPoint(p.x, p.y, p.z, transforms.modelView, transforms.projection,
                                    viewport, corner[k].window.x, corner[k].window.y, winZ);
      corner[k].texel = TexelOf(vertexUv[quad.v[k]], texture);
    }
    if (!projected) continue;
    RasterizeTriangle(target, texture, {corner[0], corner[1], corner[2]}, kDepthOffset, blend);
    RasterizeTriangle(target, texture, {corner[2], corner[3], corner[0]}, kDepthOffset, blend);
  }
}

}  // namespace sculpt
