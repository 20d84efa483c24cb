/*
 * Builds and re-stitches the mouth-socket fan from the face's rim vertices. The range check lets
 * the fit's base-head test refuse faces that stitching could not index.
 */
#include "fit/socket.h"

namespace sculpt {

bool FaceCarriesSocketRim(const std::vector<TVector3f> &face) {
  for (int32_t v : kSocketRimVertices) {
    if (static_cast<size_t>(v) >= face.size()) return false;
  }
  return true;
}

void StitchSocket(const std::vector<TVector3f> &face, std::vector<TVector3f> &socket) {
  for (size_t k = 0; k < kSocketRimVertices.size(); ++k)
    socket[k + 1] = face[kSocketRimVertices[k]];
  // This must follow the loop, since socket[3] is only then face vertex 228.
  socket[0] = TVector3f{socket[3].x, socket[1].y, socket[1].z};
}

void BuildSocketRegion(TModel &model) {
  TRegion &socket = model.regions[SCULPT_REGION_SOCKET];
  socket.vertices.assign(kSocketVertexCount, TVector3f{0, 0, 0});
  StitchSocket(model.regions[SCULPT_REGION_FACE].vertices, socket.vertices);
  socket.quads.clear();
  for (int32_t k = 0; k < 7; ++k) socket.quads.push_back(TQuad{{0, k + 1, k + 2, 0}});
  // Closes the fan: the triangle from vertex 8 back to vertex 1.
  socket.quads.push_back(TQuad{{0, 8, 1, 0}});
  socket.textureQuads = socket.quads;
  socket.uv = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 1},   {1, 0.5f},
               {1, 1},       {1, 0.5f},    {1, 0},    {0, 0.5f}};
}

}  // namespace sculpt
