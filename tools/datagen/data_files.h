// Writers of the head-model data files: the binary head file and the text
// files (grids, the point-to-vertex map, the inner-lip ring). Text files end
// every line with CR LF and write numbers independently of the locale.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "feature_vertices.h"
#include "mesh.h"

namespace datagen {

// A real with six decimals, whatever the locale ("-0.500000").
std::string Fixed6(double v);

// Writes the bytes of text to path as they are; false when that fails.
bool WriteText(const std::string &path, const std::string &text);

struct GridPoint {
  double x = 0, y = 0;  // pixels, x right, y down
};

// The five regions in file order, each: int32 vertex count, float32 x y z
// per vertex, float32 u v per vertex, int32 quad count, the quads as four
// int32, then the texture quads (equal to the quads). Little-endian.
bool WriteHeadFile(const std::string &path, const Head &head);

// A deformation (expression) file: per region in file order, an int32
// count and that many float32 x y z displacements. Little-endian.
bool WriteDisplacementFile(const std::string &path,
                           const std::array<std::vector<Vec3>, kRegionCount> &regions);

// A grid file: the count, then one "x y" line per point with six decimals.
bool WriteGridFile(const std::string &path, const std::vector<GridPoint> &points);

// The point-to-vertex map: 66 lines "point vertex".
bool WritePointVertexMap(const std::string &path, const FeatureVertices &map);

// The inner-lip ring: one vertex number per line.
bool WriteRing(const std::string &path, const std::vector<int> &ring);

}  // namespace datagen
