#include "expressions.h"

#include <cmath>

#include "face_grid.h"

namespace datagen {
namespace {

// Degrees of opening of the open base heads: about the lip gap of a photo
// taken with the mouth open, mostly a smile that shows the teeth. The fit
// places both rows of teeth by one amount, so the closer this gap is to the
// photo's, the better the lower teeth sit behind the photo's lower lip.
constexpr double kJawAngle = 6.0;
const Vec3 kJawHinge{0.0, 0.05, -1.35};

// How much of the jaw's turn a face vertex follows. The mandible turns as
// one piece: everything below a line that runs from the lip line out and up
// toward the hinge follows all of it, with a soft band across that line (the
// cheek beside the mouth corner follows half), fading only far out on the
// side of the head and down the neck. Toward the sides the band grows tall:
// below it the jaw turns rigidly, which on a turned head swings the far
// outline back, so a short band bends that outline at the mouth corners.
// The share never changes quickly from one column to the next, so the chin
// keeps its round outline as it drops.
// At the mouth the two rims of the slit part: the lower rim follows the jaw
// fully and the upper rim stays, most in the middle, not at all at the
// corners, where both rims keep the plain share and so stay together.
double JawShare(GridCell cell, Vec3 p) {
  const double side = std::abs(p.x);
  const double line = -0.80 + 0.25 * SmoothStep(0.45, 1.30, side);
  const double band = 0.10 + 0.15 * SmoothStep(0.45, 1.30, side);
  double share = SmoothStep(line + band, line - band, p.y);
  share *= SmoothStep(85.0, 30.0, std::abs(grid::Azimuth(cell.k)));
  share *= SmoothStep(-72.0, -55.0, grid::Elevation(cell.row, cell.k));
  if (std::abs(cell.k) >= grid::kSlitHalfWidth) return share;
  const double t = double(cell.k) / grid::kSlitHalfWidth;
  const double middle = 1.0 - t * t * t * t;
  if (cell.row <= grid::kUpperLipRow) {
    return share * (1.0 - middle * SmoothStep(6.0, 0.0, grid::kUpperLipRow - cell.row));
  }
  return share + (1.0 - share) * middle * SmoothStep(8.0, 0.0, cell.row - grid::kLowerLipRow);
}

// Lift of the upper lip as the mouth opens, fading above the lip.
double UpperLipLift(GridCell cell) {
  const int above = grid::kUpperLipRow - cell.row;
  if (above < 0 || above > 4 || std::abs(cell.k) > grid::kMouthHalfWidth) return 0.0;
  const double t = double(cell.k) / (grid::kMouthHalfWidth + 1);
  return 0.025 * (1.0 - t * t) * (1.0 - above / 5.0);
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
  return {0.05 * (cornerR - cornerL), 0.09 * corners + 0.035 * cheek,
          -0.07 * corners + 0.03 * cheek};
}

}  // namespace

Vec3 TurnJaw(Vec3 p, double share) { return TurnedAboutX(p, kJawHinge, kJawAngle * share); }

Region ExpressFace(const Region &neutralFace, Expression expression) {
  Region face = neutralFace;
  for (size_t i = 0; i < face.vertices.size(); ++i) {
    Vec3 &v = face.vertices[i];
    const GridCell cell = grid::CellOf(int(i));
    if (IsSmile(expression)) v = v + Smile(v);
    if (IsOpen(expression)) {
      v = TurnJaw(v, JawShare(cell, v));
      v.y += UpperLipLift(cell);
    }
  }
  grid::PlaceRingEnds(face);
  return face;
}

}  // namespace datagen
