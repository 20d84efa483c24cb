/*
 * Draws one mesh region: each vertex gets a texture coordinate from the quads, is projected once
 * into a RasterVertex with its texel and depth, and each quad's two triangles then go to a
 * TriangleDrawer, which fixes the texture and span form for the whole region.
 */
#include "render_region.h"

#include <cassert>

namespace sculpt {

namespace {

constexpr float kDepthOffset = 10;

// Maps a texture coordinate to a texel position, flipping v because texel row 0 is the top; for
// example uv (0.5, 0.25) on a 256 x 128 texture gives s 128 and t 127 - 32 = 95.
TPointf TexelOf(TPointf uv, const TexelSource &texture) {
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

void RenderRegion(RenderTarget &target, const TRegion &region, const TexelSource &texture,
                  const ModelTransforms &transforms, bool blend) {
  assert(region.IsConsistent());
  // 1. One texture coordinate per vertex; a later quad overwrites.
  std::vector<TPointf> vertexUv(region.vertices.size(), TPointf{0, 0});
  for (size_t q = 0; q < region.quads.size(); ++q) {
    for (int k = 0; k < 4; ++k) {
      vertexUv[region.quads[q].v[k]] = region.uv[region.textureQuads[q].v[k]];
    }
  }
  // 2. Every vertex projected once into the target's viewport, with its
  // texel and depth.
  const std::array<int32_t, 4> viewport = {0, 0, target.width - 1, target.height - 1};
  std::vector<RasterVertex> corners(region.vertices.size());
  std::vector<uint8_t> projected(region.vertices.size());
  for (size_t v = 0; v < corners.size(); ++v) {
    const TVector3f &p = region.vertices[v];
    TriangleCorner corner{p, {}, TexelOf(vertexUv[v], texture)};
    float winZ = 0;
    projected[v] = ProjectPoint(p.x, p.y, p.z, transforms.modelView, transforms.projection,
                                viewport, corner.window.x, corner.window.y, winZ);
    corners[v] = ToRasterVertex(corner, kDepthOffset);
  }
  // 3. Each quad as two triangles.
  TriangleDrawer drawer(target, texture, blend);
  for (const TQuad &quad : region.quads) {
    const auto [a, b, c, d] = quad.v;
    // The whole quad is skipped, so neither of its triangles is drawn when any corner failed to
    // project.
    if (!(projected[a] && projected[b] && projected[c] && projected[d])) continue;
    drawer.Draw(corners[a], corners[b], corners[c]);
    drawer.Draw(corners[c], corners[d], corners[a]);
  }
}

}  // namespace sculpt
