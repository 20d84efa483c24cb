#include "eye_regions.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "face_grid.h"

namespace datagen::eye {
namespace {

// Where the fit carries the eye corners and centre of photos onto the
// generic head (the mean over portraits of adult faces, found by undoing
// the fit's warp; model x, y of the left eye). The fit does not steer the
// eyes by these points, so the generic head has to hold them where its warp
// takes them to the photo's.
constexpr Vec3 kOuterCornerAt{-0.833, 0.420, 0};
constexpr Vec3 kInnerCornerAt{-0.300, 0.355, 0};
constexpr Vec3 kCentreAt{-0.585, 0.392, 0};

// How far each part lies in front of what is behind it (model units): the
// opening and the lids over the face (more than the face's flat quads stray
// from its surface), the eyeball's front over its margins, the lids over the
// eyeball, the upper lid over the lower one.
// The gaps are wide enough that the renderer's depth along a span, taken
// from the span's left edge, does not swap two parts at sloping places.
constexpr double kOpeningOverFace = 0.01;
// Where a lid draws back, the eye it uncovers lies on the lid's slope, and
// a fitted face is steeper or flatter there than the generic one.
constexpr double kUncoveredOverFace = 0.03;
// Under a lid, the eye keeps its margin's depth just beyond the margin and
// sinks behind the face, by kTucked, between these shares of the lid's
// height beyond it.
constexpr double kTucked = 0.02;
constexpr double kSinkFrom = 0.05, kSinkTo = 0.2;
constexpr double kLidOverFace = 0.035;
constexpr double kBulge = 0.02;
constexpr double kLowerLidOverEye = 0.015;
constexpr double kUpperLidOverEye = 0.03;
// How far the folded rim lies behind the lid's skin: far enough that it
// stays behind the lid until it has unfolded past the margin (edge-on to
// the view, its quads are slivers that draw stray texels), near enough that
// the fit's warp, which moves deeper points otherwise, leaves the unfolded
// rim in front of the lower lid.
constexpr double kRimUnderLid = 0.2;
// How far the cover lies behind the face at rest, all of it: farther than
// the brows' pulls move the face's depth there, which would show the still
// cover through the moved face. A cover that came forward to the face at
// the outline poked through it in places, most where the face moves.
constexpr double kCoverBehind = 0.08;
// The columns by each corner without a rim: the lid is too thin there.
constexpr int kRimEndColumns = 2;

// How much fuller than a parabola the upper margin is toward the corners:
// its bow is (1 - (1 - 4 s (1 - s))^k) / 4 (k = 1: a parabola). Fuller
// still, the margin's chords near the corners would stray too far from it
// for the gaze's tucked rows.
constexpr double kUpperFullness = 2;

// 0 at the corners, 1 in the middle of the eye.
double Middle(double s) { return std::sqrt(std::max(0.0, std::sin(M_PI * s))); }

// The first row of a part, and its row count.
int FirstRow(Part part) {
  return part == kLowerLid ? 0 : part == kOpening ? kLowerLidRows : kLowerLidRows + kOpeningRows;
}
int RowsOf(Part part) {
  return part == kLowerLid ? kLowerLidRows : part == kOpening ? kOpeningRows : kUpperLidRows;
}

}  // namespace

double Shape::UpperBow(double s) {
  return 0.25 * (1 - std::pow(1 - Clamp01(4 * s * (1 - s)), kUpperFullness));
}

double Shape::UpperLidHeight(double s) { return 0.16 * Middle(s); }
double Shape::LowerLidHeight(double s) { return 0.2 * Middle(s); }

double Shape::HeightOf(const Place &p) const {
  switch (p.part) {
    case kLowerLid:
      return LowerMargin(p.s) - p.t * LowerLidHeight(p.s);
    case kOpening:
      return LowerMargin(p.s) + p.t * Opening(p.s);
    default:
      return UpperMargin(p.s) + p.t * UpperLidHeight(p.s);
  }
}

double Shape::OpeningDepth(double s, double t) const {
  const double face = FaceZ(At(s, LowerMargin(s) + t * Opening(s)));
  const double lower = FaceZ(At(s, LowerMargin(s))), upper = FaceZ(At(s, UpperMargin(s)));
  const double m = Clamp01(t);
  const double ball = lower + (upper - lower) * m + kBulge * std::sin(M_PI * m) * Middle(s);
  return std::max(face + (m == t ? kOpeningOverFace : kUncoveredOverFace), ball + kOpeningOverFace);
}

Vec3 Shape::OpeningPoint(double s, double h) const {
  Vec3 at = At(s, h);
  at.z = OpeningDepth(s, Opening(s) > 0 ? (h - LowerMargin(s)) / Opening(s) : 0.5);
  return at;
}

double Shape::Front(double s) const {
  const double at = std::clamp(s, 0.0, 1.0) * (kColumns - 1);
  const int c = std::min(int(at), kColumns - 2);
  return front_[c] + (front_[c + 1] - front_[c]) * (at - c);
}

void Shape::FillFront() {
  for (int c = 0; c < kColumns; ++c) {
    front_[c] = -INFINITY;
    for (int k = 0; k < kOpeningRows; ++k) {
      front_[c] = std::max(
          front_[c], OpeningDepth(double(c) / (kColumns - 1), double(k) / (kOpeningRows - 1)));
    }
  }
}

Vec3 Shape::Point(const Place &p) const {
  Vec3 at = At(p.s, HeightOf(p));
  if (p.part == kOpening) {
    // Just beyond a margin the eye keeps the margin's depth: sunk there, the
    // quads that reach from under the lid into the opening would cut into
    // the face inside the opening and show it, the unmoved eye, in a
    // stepped band along the lid's edge. Further under the lid it sinks
    // behind the face: seen turned, a lid hides what lies close behind it
    // only a little way in from its edges, and where it is thin, near the
    // corners, the eye in front of the face would show past its outline.
    at.z = OpeningDepth(p.s, Clamp01(p.t));
    const double lid = p.t < 0 ? LowerLidHeight(p.s) : UpperLidHeight(p.s);
    const double beyond = std::max(-p.t, p.t - 1) * Opening(p.s);
    if (beyond > 0 && lid > 0)
      at.z += (FaceZ(at) - kTucked - at.z) * SmoothStep(kSinkFrom, kSinkTo, beyond / lid);
  } else {
    at.z = FaceZ(at) + kLidOverFace;
    if (p.t < 1)
      at.z =
          std::max(at.z, Front(p.s) + (p.part == kUpperLid ? kUpperLidOverEye : kLowerLidOverEye));
  }
  return at;
}

Place Shape::MarginMoved(const Place &p, double dm, double k, double whole) const {
  const double height = p.part == kUpperLid ? UpperLidHeight(p.s) : LowerLidHeight(p.s);
  if (p.part == kOpening || height <= 0) return p;
  const double share = p.t <= whole ? 1.0 : std::pow(std::max(0.0, (1 - p.t) / (1 - whole)), k);
  const double dt = share * dm / height;
  return {p.part, p.s, p.part == kUpperLid ? p.t + dt : p.t - dt};
}

Vec3 Shape::RimPoint(double s) const {
  return Point({kUpperLid, s, kRimReach}) - Vec3{0, 0, kRimUnderLid};
}

Vec3 Shape::CoverPoint(double s, double t) const {
  Vec3 at = At(s, HeightOf({kUpperLid, s, t}));
  at.z = FaceZ(at) - kCoverBehind;
  return at;
}

std::pair<double, double> Shape::FrameOf(Vec3 p) const {
  const Vec3 d{p.x - outer.x, p.y - outer.y, 0};
  const double w2 = Dot(along, along);
  return {Dot(d, along) / w2, Dot(d, up) / w2};
}

Vec3 Shape::Centre() const { return along.x > 0 ? kCentreAt : Vec3{-kCentreAt.x, kCentreAt.y, 0}; }

Place PlaceOf(int vertex) {
  const int row = vertex / kColumns;
  const double s = double(vertex % kColumns) / (kColumns - 1);
  if (vertex >= kFirstCoverVertex) {
    const int k = (vertex - kFirstCoverVertex) / kColumns + 1;
    const double t = k == 1 ? 1 - kCoverOverlap : 1 + kCoverReach * (k - 1) / (kCoverRows - 1);
    return {kUpperLid, s, t, false, true};
  }
  if (vertex >= kFirstRimVertex) return {kUpperLid, s, 0, true};
  if (row < kLowerLidRows)
    return {kLowerLid, s, double(kLowerLidRows - 1 - row) / (kLowerLidRows - 1)};
  if (row < kLowerLidRows + kOpeningRows)
    return {kOpening, s, double(row - kLowerLidRows) / (kOpeningRows - 1)};
  return {kUpperLid, s, double(row - kLowerLidRows - kOpeningRows) / (kUpperLidRows - 1)};
}

Shape LeftShape(std::shared_ptr<const FaceDepth> face, Vec3 upperOuter, Vec3 upperInner,
                Vec3 lowerMiddle) {
  Shape shape;
  shape.face_ = std::move(face);
  shape.outer = kOuterCornerAt;
  shape.along = kInnerCornerAt - kOuterCornerAt;
  shape.up = {-shape.along.y, shape.along.x, 0};
  // The margins through the lid points: k = h / bow(s) at each.
  const auto [s1, h1] = shape.FrameOf(upperOuter);
  const auto [s2, h2] = shape.FrameOf(upperInner);
  const auto [s3, h3] = shape.FrameOf(lowerMiddle);
  const double k1 = h1 / Shape::UpperBow(s1), k2 = h2 / Shape::UpperBow(s2);
  shape.upperSkew = (k2 - k1) / (k1 * s2 - k2 * s1);
  shape.upper = k1 / (1 + shape.upperSkew * s1);
  shape.lower = -h3 / (s3 * (1 - s3));
  shape.FillFront();
  return shape;
}

Shape Mirrored(const Shape &shape) {
  const auto flip = [](Vec3 v) { return Vec3{-v.x, v.y, v.z}; };
  Shape mirrored = shape;
  mirrored.outer = flip(shape.outer);
  mirrored.along = flip(shape.along);
  mirrored.up = flip(shape.up);
  // The face's quads are split along the same diagonal on both sides, so
  // its depth is not quite a mirror image.
  mirrored.FillFront();
  return mirrored;
}

double Exposure(const Shape &shape, Vec3 p, double fade) {
  // The point's place in the eye's frame, and its distance beyond the
  // outline (across the eye, or from the nearer corner beyond the ends).
  const double width = Length(shape.along);
  const auto [s, h] = shape.FrameOf(p);
  double beyond;
  if (s < 0 || s > 1) {
    beyond = width * std::hypot(s < 0 ? s : s - 1, h);
  } else {
    const double top = shape.UpperMargin(s) + Shape::UpperLidHeight(s);
    const double bottom = shape.LowerMargin(s) - Shape::LowerLidHeight(s);
    beyond = width * std::max({0.0, h - top, bottom - h});
  }
  return SmoothStep(0.0, fade, beyond);
}

Region BuildEye(const Shape &shape) {
  Region eye;
  eye.vertices.resize(kVertexCount);
  eye.uv.resize(kVertexCount);
  for (int v = 0; v < kVertexCount; ++v) {
    const Place p = PlaceOf(v);
    eye.vertices[v] = p.rim     ? shape.RimPoint(p.s)
                      : p.cover ? shape.CoverPoint(p.s, p.t)
                                : shape.Point(p);
  }
  for (int v = 0; v < kVertexCount; ++v) eye.uv[v] = FrontalUv(eye.vertices[v]);
  const bool counterClockwise = Cross(shape.along, shape.up).z > 0;
  // The quads between two rows, the first vertex of each given.
  const auto band = [&](int lower, int upper) {
    for (int c = 0; c + 1 < kColumns; ++c) {
      const int i = lower + c, j = upper + c;
      eye.quads.push_back(counterClockwise ? Quad{i, i + 1, j + 1, j} : Quad{i, j, j + 1, i + 1});
    }
  };
  for (const Part part : {kLowerLid, kOpening, kUpperLid}) {
    for (int row = FirstRow(part); row + 1 < FirstRow(part) + RowsOf(part); ++row)
      band(row * kColumns, (row + 1) * kColumns);
  }
  // The cover, from the upper lid's outline up. It is not joined to the
  // outline: a band from the outline back to it crosses the face, and
  // seen turned it showed along the crease. Its first row lies a little
  // below the outline, so that the closing lid's top and the cover overlap
  // (meeting edge to edge, the two drew dots of the eye between them).
  for (int k = 0; k + 1 < kCoverRows; ++k)
    band(kFirstCoverVertex + k * kColumns, kFirstCoverVertex + (k + 1) * kColumns);
  // The rim: from its free row (below the margin once unfolded) up to the
  // upper lid's margin row, but for the corners' columns, where its quads
  // would be slivers.
  const int margin = FirstRow(kUpperLid) * kColumns;
  for (int c = kRimEndColumns; c + 1 + kRimEndColumns < kColumns; ++c) {
    const int f = kFirstRimVertex + c, m = margin + c;
    eye.quads.push_back(counterClockwise ? Quad{f, f + 1, m + 1, m} : Quad{f, m, m + 1, f + 1});
  }
  return eye;
}

}  // namespace datagen::eye
