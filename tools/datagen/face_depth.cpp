/*
 * Bins the face's front-facing triangles into a uniform grid and answers depth queries from it.
 * The constructor splits each quad into two triangles and skips any with a vertex z below -0.6. It
 * lists each kept triangle in every cell its clamped bounding box touches. At() reads the one cell
 * under the point and returns the largest interpolated z among the triangles that contain it.
 */
#include "face_depth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace datagen {
namespace {

// Depth of triangle t at (x, y), or -infinity when (x, y) lies outside it.
template <typename Triangle>
double DepthIn(const Triangle &t, double x, double y) {
  const double det = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y);
  // A triangle with near-zero area in x and y contains no point; this also covers the second
  // triangle of a fan quad, which repeats its pole.
  if (std::abs(det) < 1e-14) return -std::numeric_limits<double>::infinity();
  const double l1 = ((x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (y - t.a.y)) / det;
  const double l2 = ((t.b.x - t.a.x) * (y - t.a.y) - (x - t.a.x) * (t.b.y - t.a.y)) / det;
  const double l0 = 1 - l1 - l2;
  // The small tolerance counts points on a shared edge as inside both triangles, so no cracks
  // appear between them.
  if (std::min({l0, l1, l2}) < -1e-9) return -std::numeric_limits<double>::infinity();
  return l0 * t.a.z + l1 * t.b.z + l2 * t.c.z;
}

}  // namespace

FaceDepth::FaceDepth(const Region &face) : cells_(kCellsAcross * kCellsUp) {
  const auto cellX = [](double x) {
    // Clamping keeps triangles that reach past the grid in its edge cells; for example, x = -2.03
    // gives floor(-0.6) = -1, which becomes cell 0.
    return std::clamp(int(std::floor((x - kLeft) / kCell)), 0, kCellsAcross - 1);
  };
  const auto cellY = [](double y) {
    return std::clamp(int(std::floor((y - kBottom) / kCell)), 0, kCellsUp - 1);
  };
  for (const Quad &q : face.quads) {
    for (const auto &[i, j, k] : {std::array{q[0], q[1], q[2]}, std::array{q[2], q[3], q[0]}}) {
      const Triangle t{face.vertices[i], face.vertices[j], face.vertices[k]};
      if (std::min({t.a.z, t.b.z, t.c.z}) < -0.6) continue;
      const int index = int(triangles_.size());
      triangles_.push_back(t);
      for (int cy = cellY(std::min({t.a.y, t.b.y, t.c.y}));
           cy <= cellY(std::max({t.a.y, t.b.y, t.c.y})); ++cy) {
        for (int cx = cellX(std::min({t.a.x, t.b.x, t.c.x}));
             cx <= cellX(std::max({t.a.x, t.b.x, t.c.x})); ++cx) {
          cells_[cy * kCellsAcross + cx].push_back(index);
        }
      }
    }
  }
}

double FaceDepth::At(double x, double y) const {
  const int cx = int(std::floor((x - kLeft) / kCell)), cy = int(std::floor((y - kBottom) / kCell));
  double depth = -std::numeric_limits<double>::infinity();
  if (cx < 0 || cx >= kCellsAcross || cy < 0 || cy >= kCellsUp) return depth;
  for (const int t : cells_[cy * kCellsAcross + cx])
    depth = std::max(depth, DepthIn(triangles_[t], x, y));
  return depth;
}

}  // namespace datagen
