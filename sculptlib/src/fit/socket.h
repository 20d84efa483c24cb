// The mouth socket: a fan of eight triangles hung on eight face vertices
// around the mouth, rebuilt by the fit and re-attached after every morph.
#pragma once

#include <array>

#include "model.h"

namespace sculpt {

// Face vertices of socket vertices 1..8, in order.
inline constexpr std::array<int32_t, 8> kSocketRimVertices = {718, 2775, 228,  1829,
                                                              441, 2038, 1130, 2976};
inline constexpr size_t kSocketVertexCount = 9;

// True when `face` holds every rim vertex.
bool FaceCarriesSocketRim(const std::vector<TVector3f> &face);

// Socket vertices 1..8 := the rim vertices of `face`; vertex 0 := (x of
// vertex 3, y and z of vertex 1). `socket` must hold nine vertices and
// `face` pass FaceCarriesSocketRim.
void StitchSocket(const std::vector<TVector3f> &face, std::vector<TVector3f> &socket);

// Region 5 becomes the stitched fan: nine vertices, eight triangles around
// vertex 0 (quads whose last corner repeats the first) with the same
// texture quads, and fixed texture coordinates.
void BuildSocketRegion(TModel &model);

}  // namespace sculpt
