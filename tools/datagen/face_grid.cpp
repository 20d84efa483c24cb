#include "face_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontal_projection.h"
#include "head_shape.h"

namespace datagen::grid {
namespace {

// Azimuth step at the front and the cubic growth that reaches 180 degrees at
// kBackColumn while the mouth rim (k = +-kMouthHalfWidth) spans +-16 degrees.
constexpr double kAzimuthStep = 1.6331;
constexpr double kAzimuthGrowth = 0.0017922;

// Row step at the mouth and the growth toward the crown and the neck.
constexpr double kRowStep = 1.6;
constexpr double kMouthLine = -21.28;  // elevation of the lip line seen from the centre
constexpr double kCrown = 86.0;
constexpr double kNeck = -78.0;
constexpr double kLipLineY = -0.80;

// Unit ray direction from the azimuth and elevation in degrees.
Vec3 RayDirection(double azimuth, double elevation) {
  const double az = Radians(azimuth), el = Radians(elevation);
  return {std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)};
}

double Growth(int i, double end, int steps) {
  const double cubic = (end - kRowStep * steps) / (double(steps) * steps * steps);
  return kRowStep * i + cubic * i * i * i;
}

// How far the slit's two rims are pulled together at column k, in degrees:
// the rims meet at the slit's ends, stay together out to the mouth corners
// and part toward the middle like a lens.
double CornerPinch(int k) {
  if (std::abs(k) > kMouthHalfWidth) return 0.0;
  const double t = std::min(1.0, double(std::abs(k)) / kSlitHalfWidth);
  return 0.5 * kRowStep * (1.0 - std::sqrt(1.0 - t * t));
}

// The column after k around the head, the back column followed by the
// first.
int NextColumn(int k) { return k == kBackColumn ? kFirstColumn : k + 1; }

// Elevation correction that keeps the lip line level: the lips curve back
// toward the corners, so a ray at a fixed elevation would meet them higher
// there. Found per column by bisection; it fades out over ten rows.
double LipLevelling(int k) {
  static const std::vector<double> table = [] {
    std::vector<double> t(kColumns, 0.0);
    for (int c = -kMouthHalfWidth - 4; c <= kMouthHalfWidth + 4; ++c) {
      double lo = -12.0, hi = 12.0;
      for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        (CastFromCentre(RayDirection(Azimuth(c), kMouthLine + mid)).y > kLipLineY ? hi : lo) = mid;
      }
      t[c - kFirstColumn] = 0.5 * (lo + hi);
    }
    return t;
  }();
  return table[k - kFirstColumn];
}

}  // namespace

int NaturalIndex(int row, int k) { return row * kColumns + (k - kFirstColumn); }

GridCell CellOf(int naturalIndex) {
  if (naturalIndex == kCrownVertex) return {-1, 0};
  if (naturalIndex == kNeckVertex) return {kRows, 0};
  return {naturalIndex / kColumns, naturalIndex % kColumns + kFirstColumn};
}

double Azimuth(int k) {
  const double a = std::abs(k);
  const double v = kAzimuthStep * a + kAzimuthGrowth * a * a * a;
  return k < 0 ? -v : v;
}

double Elevation(int row, int k) {
  const double half = 0.5 * kRowStep;
  const double level = LipLevelling(k) * SmoothStep(10.0, 0.0, std::abs(row - kUpperLipRow - 0.5));
  if (row <= kUpperLipRow) {
    const int i = kUpperLipRow - row;
    return level + kMouthLine + half + Growth(i, kCrown - kMouthLine - half, kRowsAbove) -
           (i == 0 ? CornerPinch(k) : 0.0);
  }
  const int i = row - kLowerLipRow;
  return level + kMouthLine - half - Growth(i, kMouthLine - half - kNeck, kRowsBelow) +
         (i == 0 ? CornerPinch(k) : 0.0);
}

Vec3 NeutralSurface(int row, int k) {
  return CastFromCentre(RayDirection(Azimuth(k), Elevation(row, k)));
}

std::vector<GridCell> MouthRing() {
  // Each end: the two ring ends between the corner column's rows above and
  // below. The middle: every column out to the slit's ends but +-1, which
  // leaves room for the ends in 19 cells a side. The lips run nearly straight
  // across the middle, while toward the corners a rounded mouth's lower rim
  // bends, and an edge of the fan skipping a column there cut inside it on a
  // turned head.
  constexpr int corner = kMouthHalfWidth + kMouthRingColumns;
  constexpr int above = kUpperLipRow - kMouthRingRows;
  std::vector<int> middle;
  for (int k = -kSlitHalfWidth; k <= kSlitHalfWidth; ++k) {
    if (std::abs(k) != 1) middle.push_back(k);
  }
  static_assert(corner > kMouthHalfWidth + 1);
  std::vector<GridCell> ring = {RingEndCell(-1, kUpperLipRow), {above, -corner}};
  for (int k : middle) ring.push_back({above, k});
  ring.insert(ring.end(), {{above, corner},
                           RingEndCell(1, kUpperLipRow),
                           RingEndCell(1, kLowerLipRow),
                           {LowerRingRow(corner), corner}});
  for (auto k = middle.rbegin(); k != middle.rend(); ++k) ring.push_back({LowerRingRow(*k), *k});
  ring.insert(ring.end(), {{LowerRingRow(-corner), -corner}, RingEndCell(-1, kLowerLipRow)});
  return ring;
}

int LowerRingRow(int k) {
  const int below = kLowerLipRow + kMouthRingRows;
  if (std::abs(k) > kSlitHalfWidth) return below + 2 * kLowerRingDrop;
  return std::abs(k) == kSlitHalfWidth ? below + kLowerRingDrop : below;
}

GridCell RingEndCell(int side, int row) {
  // A column on the back of the head, far behind the drawn ones.
  constexpr int kBack = 38;
  return {row, side * kBack};
}

void PlaceRingEnds(Region &face) {
  for (int side : {-1, 1}) {
    for (int row : {kUpperLipRow, kLowerLipRow}) {
      const int k = side * (kMouthHalfWidth + kRingEndBeyond);
      const Vec3 lip = face.vertices[NaturalIndex(row, k)];
      const Vec3 under = NeutralSurface(row, k);
      const GridCell end = RingEndCell(side, row);
      face.vertices[NaturalIndex(end.row, end.k)] =
          lip - HeadNormal(under) * kRingEndDepth + Vec3{0.0, 0.0, kInnerMouthPush};
    }
  }
}

}  // namespace datagen::grid

namespace datagen {

UV FrontalUv(Vec3 p) {
  return {Clamp01(0.5 + p.x / 3.2), Clamp01(0.5 + (p.y - kViewCentreY) / 3.8)};
}

Region BuildNeutralFace() {
  using namespace grid;
  Region face;
  face.vertices.resize(kVertexCount);
  face.uv.resize(face.vertices.size());
  for (int row = 0; row < kRows; ++row) {
    for (int k = kFirstColumn; k <= kBackColumn; ++k) {
      const Vec3 p = NeutralSurface(row, k);
      const int i = NaturalIndex(row, k);
      face.vertices[i] = p;
      face.uv[i] = FrontalUv(p);
    }
  }
  Vec3 neckBase;
  for (int k = kFirstColumn; k <= kBackColumn; ++k)
    neckBase = neckBase + face.vertices[NaturalIndex(kRows - 1, k)] * (1.0 / kColumns);
  face.vertices[kCrownVertex] = CastFromCentre({0, 1, 0});
  face.vertices[kNeckVertex] = neckBase;
  face.uv[kCrownVertex] = {0.5, 1.0};
  face.uv[kNeckVertex] = {0.5, 0.0};
  // The last column before any row turns back: in every row the vertices
  // up to it run outward from the middle (the head is mirror-symmetric), so
  // the frontal map stays one-to-one and no texel near the face's edge is
  // used twice. One column for all rows keeps the cut edge straight.
  int cut = kBackColumn;
  for (int row = 0; row < kRows; ++row) {
    int widest = 0;
    for (int k = 1; k <= kBackColumn; ++k) {
      if (face.vertices[NaturalIndex(row, k)].x > face.vertices[NaturalIndex(row, widest)].x)
        widest = k;
    }
    cut = std::min(cut, widest);
  }
  const auto behind = [cut](int k) { return std::abs(k) > cut; };
  for (int k = kFirstColumn; k <= kBackColumn; ++k) {
    // Fans close the crown and the neck; each quad repeats its pole.
    const int next = NextColumn(k);
    if (behind(k) || behind(next)) continue;
    face.quads.push_back({kCrownVertex, NaturalIndex(0, k), NaturalIndex(0, next), kCrownVertex});
    face.quads.push_back(
        {kNeckVertex, NaturalIndex(kRows - 1, next), NaturalIndex(kRows - 1, k), kNeckVertex});
  }
  for (int row = 0; row + 1 < kRows; ++row) {
    for (int k = kFirstColumn; k <= kBackColumn; ++k) {
      const bool slit = row == kUpperLipRow && k >= -kSlitHalfWidth && k < kSlitHalfWidth;
      const int next = NextColumn(k);
      if (slit || behind(k) || behind(next)) continue;
      face.quads.push_back({NaturalIndex(row, k), NaturalIndex(row + 1, k),
                            NaturalIndex(row + 1, next), NaturalIndex(row, next)});
    }
  }
  return face;
}

}  // namespace datagen
