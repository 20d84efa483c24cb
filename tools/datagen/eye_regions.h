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
//
// The upper lid holds a fold of skin the photo does not show: three more
// rows of vertices after the sheet's, all on the lid's first row over its
// margin (the top of the lashes), whose quads have no height until the
// lid closes. The fold's first row moves with the lashes, the other two stay
// with the lid's skin above; the quads between the first two unfold over the
// eye, and take their texels from the lower lid's outline (the skin under
// the eye, lit where the upper lid often lies in shadow), so that a closed
// lid shows skin and not the lashes or the crease of the photo's lid.
//
#pragma once

#include <array>
#include <memory>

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
// The fold: its first row, the row its quads unfold to, and the row the
// upper lid's skin starts from.
inline constexpr int kFoldRows = 3;
inline constexpr int kVertexCount = (kRows + kFoldRows) * kColumns;
// The upper lid's row (from its margin) the fold lies on.
inline constexpr int kFoldRow = 1;
inline constexpr double kFoldT = double(kFoldRow) / (kUpperLidRows - 1);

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
  // Rows of the fold that stay with the lid's skin above it as the lid
  // closes.
  bool held = false;
};
Place PlaceOf(int vertex);

// The eye's frame and outline, in eye widths: at (s, h) lies
// outer + along * s + up * h (model x, y; z 0).
struct Shape {
  Vec3 outer;  // the outer corner
  Vec3 along;  // from the outer to the inner corner
  Vec3 up;     // one eye width across the eye, upward
  // The upper margin's height is upper * s (1 - s) (1 + upperSkew * s), the
  // lower one's -lower * s (1 - s).
  double upper = 0, upperSkew = 0, lower = 0;

  Vec3 At(double s, double h) const { return outer + along * s + up * h; }
  // Heights over the corners' line (in eye widths): the margins, and the
  // lids' reach beyond them to the sheet's outline.
  double UpperMargin(double s) const { return upper * s * (1 - s) * (1 + upperSkew * s); }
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
  // lid, tucked behind the face.
  Vec3 Point(const Place &p) const;
  // The eye's front at height h of column s, also beyond the margins: where
  // a lid that draws back uncovers more of the eye.
  Vec3 OpeningPoint(double s, double h) const;
  // A lid's place once its margin has moved by dm eye widths (upward
  // positive): the rows up to t = keep move with the margin, those from
  // t = stay on stay, and the rows between stretch. keep 0 and stay 1
  // spread the rows evenly; a closing lid keeps its lashes together and
  // its fold (the photo's crease) in place, and stretches only the skin
  // between them.
  Place MarginMoved(const Place &p, double dm, double keep = 0, double stay = 1) const;
  // A closing upper lid's place once its margin has moved by dm: the lashes
  // (the rows up to the fold's) move with it, the fold's held rows and the
  // skin above stay, and the fold's quads unfold between them.
  Place Closed(const Place &p, double dm) const;
  // The eye centre of the feature point.
  Vec3 Centre() const;

 private:
  friend Shape LeftShape(std::shared_ptr<const FaceDepth>, Vec3, Vec3, Vec3);
  friend Shape Mirrored(const Shape &);
  void FillFront();
  double FaceZ(Vec3 at) const { return face_->At(at.x, at.y); }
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
// hidden, rising to 1 a little beyond its outline. Skin that moved at the
// outline would tear away from the sheet, which those pulls do not move.
double Exposure(const Shape &shape, Vec3 p);

// The sheet of an eye of that shape, in front of the neutral head's surface;
// quads wound counter-clockwise seen from the front.
Region BuildEye(const Shape &shape);

}  // namespace datagen::eye
