// The eye regions: per eye one sheet over the eye and its lids, laid in
// front of the face so that it alone shows the eye. Eye 1 lies on the
// image's left (x < 0), eye 2 on the right, its mirror image.
//
// The fit gives every vertex the photo's texel at its place, and the
// renderer keeps at each pixel the surface with the larger model z. A sheet
// that lies in front of the face everywhere inside its outline shows exactly
// the photo's eye there, whatever the face does beneath, and its outline
// never shows: on both sides of it the same texels lie at the same places.
// The eye's motions move the sheet's inside only, so the outline stays and
// no pixel of the face beneath (nor the background) comes to light.
//
// A sheet has three parts, each a grid of the same columns from the outer
// eye corner (s = 0) to the inner one (s = 1):
// - the opening: the eye between the lid margins, the eyeball's front;
// - the upper lid: from the upper margin up to the lid's fold;
// - the lower lid: from the lower margin down onto the cheek.
// The lids lie a little in front of the opening and are not joined to it:
// along each margin a lid row and an opening row start at the same places,
// so a lid slides over the eye (closing it) and the eye's inside slides
// under the lids (the gaze) without tearing the sheet.
// Below the upper margin hangs the lid's rim, one row of quads folded up
// under the lid at rest: its free row lies under the lid's skin just over
// the lashes and takes that skin's texels. A closing lid unfolds it below
// its margin, so that the closed lid's lashes fade into skin on both sides
// and its edge, skin over the lower lid's skin, steps far less than dark
// lashes over the lower lid's pale margin.
// Above the upper lid's outline lies the cover: rows of the same columns
// that go on from the outline up toward the brow, behind the face at
// rest, so that they take the texels of the skin under the brow and do not
// show. A closing lid brings them down in front of the eye: on a deep-set
// or dark-lashed eye that skin is the nearest lit skin, where the lid's own
// rows hold lashes, crease and shadow.
//
#pragma once

#include <array>
#include <memory>
#include <utility>

#include "face_depth.h"
#include "mesh.h"

namespace datagen::eye {

// The parts of a sheet, bottom to top in vertex order.
enum Part { kLowerLid, kOpening, kUpperLid };

inline constexpr int kColumns = 26;
inline constexpr int kLowerLidRows = 4;
inline constexpr int kOpeningRows = 8;
inline constexpr int kUpperLidRows = 5;
inline constexpr int kRows = kLowerLidRows + kOpeningRows + kUpperLidRows;
// The rim's free row follows the rows of the parts, the cover's rows (from
// the outline up) follow the rim.
inline constexpr int kFirstRimVertex = kRows * kColumns;
inline constexpr int kCoverRows = 5;
inline constexpr int kFirstCoverVertex = kFirstRimVertex + kColumns;
inline constexpr int kVertexCount = kFirstCoverVertex + kCoverRows * kColumns;
// How far the cover reaches above the upper lid's outline, in the lid's
// heights (about two thirds of the way to the brow, below its hair).
inline constexpr double kCoverReach = 0.6;
// How far below the outline the cover's first row lies (same measure),
// under the lid's top row.
inline constexpr double kCoverOverlap = 0.1;
// Where the rim's free row lies at rest, as a place of the upper lid (t: the
// lashes' top on most photos; higher, a pale lid's skin would draw a light
// band along the closed lid), and how far below the closed margin it
// unfolds (in the same measure; less than it reached, so that it passes the
// margin only past half way, see kRimUnderLid).
inline constexpr double kRimReach = 0.2;
inline constexpr double kRimDrop = 0.15;

// Vertices of the feature points: the eye centre (the middle of the eye's
// outline, as the landmarks' mean places it) and the corners, all in the
// opening.
inline constexpr int kCentreColumn = 12;  // s = 0.48
inline constexpr int kCentreRow = 3;      // of the opening: 3/7 up from the lower margin
inline constexpr int kCentre = (kLowerLidRows + kCentreRow) * kColumns + kCentreColumn;
inline constexpr int kOuterCorner = (kLowerLidRows + kCentreRow) * kColumns;
inline constexpr int kInnerCorner = kOuterCorner + kColumns - 1;

// Where a vertex lies in its sheet.
struct Place {
  Part part;
  double s;  // along the eye: 0 at the outer corner, 1 at the inner one
  // In the opening: 0 on the lower margin, 1 on the upper one. In a lid: 0
  // on its margin, 1 on the sheet's outline.
  double t;
  // A vertex of the rim's free row: it moves as the upper margin (the
  // place it has) and lies, at rest, at RimPoint(s).
  bool rim = false;
  // A vertex of the cover: a place of the upper lid beyond its outline
  // (1 - kCoverOverlap <= t <= 1 + kCoverReach); at rest it lies at
  // CoverPoint(s, t).
  bool cover = false;
};
Place PlaceOf(int vertex);

// The eye's frame and outline, in eye widths: at (s, h) lies
// outer + along * s + up * h (model x, y; z 0).
struct Shape {
  Vec3 outer;  // the outer corner
  Vec3 along;  // from the outer to the inner corner
  Vec3 up;     // one eye width across the eye, upward
  // The upper margin's height is upper * UpperBow(s) (1 + upperSkew * s),
  // the lower one's -lower * s (1 - s).
  double upper = 0, upperSkew = 0, lower = 0;

  Vec3 At(double s, double h) const { return outer + along * s + up * h; }
  // The place (s, h) of the model point p (its x and y) in the frame.
  std::pair<double, double> FrameOf(Vec3 p) const;
  // Heights over the corners' line (in eye widths): the margins, and the
  // lids' reach beyond them to the sheet's outline.
  // The upper margin's bow: 1/4 in the middle as s (1 - s), but fuller
  // toward the corners, from which an upper lid rises steeply. A parabola
  // runs below the photo's margin near the corners, so that the lid's rows
  // there hold the photo's lashes and crease while in the middle they hold
  // the skin below them: a closing lid stretched them into a V or U band.
  static double UpperBow(double s);
  double UpperMargin(double s) const { return upper * UpperBow(s) * (1 + upperSkew * s); }
  double LowerMargin(double s) const { return -lower * s * (1 - s); }
  double Opening(double s) const { return UpperMargin(s) - LowerMargin(s); }
  static double UpperLidHeight(double s);
  static double LowerLidHeight(double s);
  // Height of a vertex at its place.
  double HeightOf(const Place &p) const;
  // The point of a place in front of the neutral face: the opening a little
  // in front of the face, rounded like the eyeball's front; the lids in
  // front of the face and of the whole opening of their column, the upper
  // lid foremost; the sheet's outline (a lid's t = 1) just in front of the
  // face. A place may lie beyond its part's margin (t outside 0 .. 1),
  // where a motion takes it: a lid over the opening, the opening under a
  // lid, at its margin's depth just beyond the margin and further on behind
  // the face.
  Vec3 Point(const Place &p) const;
  // The eye's front at height h of column s, also beyond the margins: where
  // a lid that draws back uncovers more of the eye.
  Vec3 OpeningPoint(double s, double h) const;
  // A lid's place once its margin has moved by dm eye widths (upward
  // positive) and the outline stayed: the rows up to t = whole move by dm,
  // the others by dm ((1 - t) / (1 - whole))^k, so k = 1 spreads them
  // evenly, a smaller k keeps those near the margin (the lashes) together
  // and stretches the skin toward the outline, and a larger k stretches
  // the skin near the margin and keeps the rows toward the outline.
  Place MarginMoved(const Place &p, double dm, double k = 1, double whole = 0) const;
  // Where the rim's free row lies at rest: under the upper lid at its
  // place t = kRimReach, behind the lid's skin.
  Vec3 RimPoint(double s) const;
  // Where a row of the cover lies at rest: at its place of the upper lid
  // behind the face, which there may move, as the brows pull it.
  Vec3 CoverPoint(double s, double t) const;
  // The depth of the neutral face (as drawn) over model x, y of `at`.
  double FaceZ(Vec3 at) const { return face_->At(at.x, at.y); }
  // The eye centre of the feature point.
  Vec3 Centre() const;

 private:
  friend Shape LeftShape(std::shared_ptr<const FaceDepth>, Vec3, Vec3, Vec3);
  friend Shape Mirrored(const Shape &);
  void FillFront();
  double OpeningDepth(double s, double t) const;
  // The foremost depth of the opening's column at s, between columns
  // interpolated.
  double Front(double s) const;
  std::shared_ptr<const FaceDepth> face_;
  std::array<double, kColumns> front_{};
};

// The left eye's shape in front of `face`: its corners where the fit
// carries a photo's eye corners onto the generic head, its margins through
// the face's lid points (the upper lid's outer and inner points and the
// middle of the lower lid, model positions), which the fit moves onto the
// photo's.
Shape LeftShape(std::shared_ptr<const FaceDepth> face, Vec3 upperOuter, Vec3 upperInner,
                Vec3 lowerMiddle);
// The other eye: the mirror image through x = 0.
Shape Mirrored(const Shape &shape);

// How much of a pull on the face (a linear muscle's) the skin at model p
// may follow near an eye of that shape: 0 under the sheet, where the face is
// hidden, rising to 1 at `fade` model units beyond its outline. Skin that
// moved at the outline would tear away from the sheet, which those pulls do
// not move; a far pull needs a long fade, or the skin it stretches over the
// fade creases.
inline constexpr double kExposureFade = 0.15;
double Exposure(const Shape &shape, Vec3 p, double fade);

// The sheet of an eye of that shape, in front of the neutral head's surface;
// quads wound counter-clockwise seen from the front.
Region BuildEye(const Shape &shape);

}  // namespace datagen::eye
