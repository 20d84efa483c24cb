#include "expressions.h"

#include <cmath>

#include "face_grid.h"

namespace datagen {
namespace {

constexpr double kJawAngle = 9.0;  // degrees of opening
const Vec3 kJawHinge{0.0, 0.05, -1.35};

Vec3 TurnJaw(Vec3 p, double share) {
  const double a = Radians(kJawAngle * share);
  const Vec3 q = p - kJawHinge;
  return kJawHinge + Vec3{q.x, q.y * std::cos(a) - q.z * std::sin(a), q.y * std::sin(a) + q.z * std::cos(a)};
}

// How much of the jaw's turn a face vertex follows: all of it below the lip
// line near the middle, less toward the mouth corners and the cheeks, none
// on the neck. Above the lip line the cheeks beside the mouth and the upper
// rim near the corners follow half as much, so the corners close the
// opening instead of tearing it square.
double JawShare(GridCell cell) {
  const double az = std::abs(grid::Azimuth(cell.k));
  const double corner = grid::Azimuth(grid::kMouthHalfWidth);
  double across = az <= corner ? 1.0 - 0.3 * SmoothStep(4.0, corner, az)
                               : 0.7 * SmoothStep(75.0, corner, az);
  across *= SmoothStep(-72.0, -55.0, grid::Elevation(cell.row, cell.k));
  if (cell.row >= grid::kLowerLipRow) return across;
  const int above = grid::kUpperLipRow - cell.row;
  const double nearCorner = SmoothStep(3.0, grid::kMouthHalfWidth, std::abs(cell.k));
  return across * nearCorner * 0.5 * SmoothStep(5.0, 0.0, above);
}

// Lift of the upper lip as the mouth opens, fading above the lip.
double UpperLipLift(GridCell cell) {
  const int above = grid::kUpperLipRow - cell.row;
  if (above < 0 || above > 4 || std::abs(cell.k) > grid::kMouthHalfWidth) return 0.0;
  const double t = double(cell.k) / (grid::kMouthHalfWidth + 1);
  return 0.035 * (1.0 - t * t) * (1.0 - above / 5.0);
}

double Bump(Vec3 p, double cx, double cy, double sigma) {
  const double dx = p.x - cx, dy = p.y - cy;
  return std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
}

// Smile displacement of a point on the front of the face: the two sides'
// pulls add up, so the midline stays on x = 0.
Vec3 Smile(Vec3 p) {
  if (p.z < -0.4) return {};
  const double cornerL = Bump(p, -0.42, -0.80, 0.20), cornerR = Bump(p, 0.42, -0.80, 0.20);
  const double cheek = Bump(p, -0.62, -0.42, 0.26) + Bump(p, 0.62, -0.42, 0.26);
  const double corners = cornerL + cornerR;
  return {0.05 * (cornerR - cornerL), 0.09 * corners + 0.035 * cheek, -0.07 * corners + 0.03 * cheek};
}

}  // namespace

Region ExpressFace(const Region& neutralFace, Expression expression) {
  Region face = neutralFace;
  for (size_t i = 0; i < face.vertices.size(); ++i) {
    Vec3& v = face.vertices[i];
    const GridCell cell = grid::CellOf(int(i));
    if (IsSmile(expression)) v = v + Smile(v);
    if (IsOpen(expression)) {
      v = TurnJaw(v, JawShare(cell));
      v.y += UpperLipLift(cell);
    }
  }
  return face;
}

}  // namespace datagen
