// Whole-region geometry: rotation, scaling, moving through a warp and
// texture coordinates taken from vertex positions.
#pragma once

#include "model.h"

namespace sculpt {

// Turns every vertex about x by rx, then y by ry, then z by rz (radians):
// y1 = cos rx y + sin rx z, z1 = cos rx z - sin rx y; x2 = cos ry x - sin ry z1,
// z2 = sin ry x + cos ry z1; x3 = cos rz x2 - sin rz y1, y3 = sin rz x2 +
// cos rz y1; the vertex becomes (x3, y3, z2).
void RotateRegion(TRegion &region, float rx, float ry, float rz);
// RotateRegion on every region of the model.
void RotateFace(TModel &model, float rx, float ry, float rz);
// Each coordinate := (coordinate - centre) * factor + centre.
void ScaleRegion(TRegion &region, float sx, float sy, float sz, float cx, float cy, float cz);
// Every vertex := its interpolation through `warp`.
void WarpRegion(TRegion &region, const TInterpolator3D &warp);
// uv[textureQuad corner] := (scale x + offset.x, scale y + offset.y) of the
// quad corner's vertex, each limited to 0..1. Corners naming a missing
// vertex or texture coordinate are skipped.
void MapRegionTexture(TRegion &region, float scale, TPointf offset);

}  // namespace sculpt
