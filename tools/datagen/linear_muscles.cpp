#include "linear_muscles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <visagekit/feature_points.h>

#include "brow_line.h"
#include "eye_regions.h"
#include "face_grid.h"

namespace datagen::linear {
namespace {

// A muscle end on the left side: a feature point's vertex, or the
// front-facing vertex nearest to a place (model x, y).
struct Anchor {
  int point = -1;
  double x = 0, y = 0;
};
constexpr Anchor Point(int p) { return {p, 0, 0}; }
constexpr Anchor Place(double x, double y) { return {-1, x, y}; }

// The part of the face a brow muscle may move, in model units above the
// brow line (below it when negative): the field is full from `lowFull` to
// `highFull` and fades to zero at `low` and `high`; across, full within
// `acrossFull` of the skin end's x, zero beyond `across`. It keeps the eyes
// below and the upper forehead, where the hair of many faces starts, still.
struct BrowBand {
  double low, lowFull, highFull, high;
  double acrossFull, across;
  // The fade of the pull beyond the eye sheets' outlines (eye::Exposure)
  // beyond the eye's corners: a brow that rises far stretches the skin
  // between it and the sheet over the whole fade.
  double cornerFade = eye::kExposureFade;
  // The fade over the middle of the eye.
  double middleFade = eye::kExposureFade;
  // The fade beyond the outline of the sheet `eye` at v: middleFade over the
  // middle of the eye, turning to cornerFade toward and past its corners.
  double FadeAt(const eye::Shape &eye, Vec3 v) const {
    const double s = eye.FrameOf(v).first;
    const double middle = SmoothStep(-0.05, 0.1, s) * SmoothStep(1.05, 0.9, s);
    return cornerFade + (middleFade - cornerFade) * middle;
  }
};

// Which lip a muscle of the mouth may move. The lips touch along the slit,
// so a muscle that lifts the upper lip would drag the lower one along (and
// one that lowers the lower lip the upper one) unless its field leaves the
// other lip out. A muscle that lifts the corner (kCorner) moves both lips
// only by the corner (see LipShare).
enum class Lip { kBoth, kUpper, kLower, kCorner };

struct Placement {
  const char *left;   // the left muscle's name (the middle one's for a single muscle)
  const char *right;  // the right muscle's name, nullptr for a single middle muscle
  Anchor skeleton, skin;
  double spread;          // distance of each side node from the skin end, across the muscle
  double effectiveAngle;  // angular fall-off
  double outerArea;       // reach beyond the skin end, in muscle lengths
  double gain;            // head-field weight: about the share of the length the skin end travels
  Lip lip = Lip::kBoth;
  // The field fades out toward the face's outline, whose shape the alpha
  // mask draws with the skin: moving skin there dents or bulges the outline.
  bool keepsOutline = false;
  const BrowBand *band = nullptr;  // a brow muscle's band; nullptr: its whole reach
  // How far across the midline a sided muscle's field reaches, fading out.
  // A muscle that moves the lower lip near the middle fades over the other
  // half of the lip, which bends smoothly instead of stepping at the midline.
  double acrossMidline = kSideReach;
  // The share of the pull the lower lip's rim and the row below it take in
  // the middle of the mouth (see LipTopShare).
  double lipTop = 1.0;
  // The field evens out the engine's pull across depth (EvenAcrossDepth):
  // for a muscle whose reach holds the nose wing standing in front of the
  // cheek.
  bool evenAcrossDepth = false;
  // How much more of the pull the lower lip's rim takes than the upper one,
  // in the middle of the mouth, so that it rises further and shuts the slit
  // (see kSlitLead); 0: none.
  double slitLead = 0.0;
  // The share of the pull the slit's rims give up at its ends (see
  // SlitEndShare), for a muscle that pulls the mouth corner out. On a photo
  // whose lips part out to the corners (a smile with the teeth), the slit's
  // end lies by the corner, beyond the teeth's ends; pulled out with the
  // corner, it stretched into a dark wedge onto the mouth's inside. Held
  // back, the slit keeps nearer its place and the corner's move goes into
  // the closed skin between the slit's end and the corner.
  double slitEndHold = 0.0;
  // How far from the skin end, seen from the front, the field reaches
  // (fading out all the way, so that the skin it lifts is not gathered into
  // a fold over the still skin beyond); 0: the whole reach. A muscle
  // fixed far from the skin it moves pulls that skin nearly alike whatever
  // the fit made of the face between its ends: its field, not the engine's
  // fall-off, then shapes the move.
  double aroundSkin = 0.0;
  // The share of the pull the lips give up toward the mouth corner (see
  // CornerShare), for a muscle that parts the lips. The teeth lie deeper
  // than the lips, so on a turned head their end slides in from the far
  // corner: a lip parted out to there opened onto the mouth's dark inside
  // beyond the teeth, whose end showed as a stepped notch.
  double cornerHold = 0.0;
};

// The frontalis lifts the brow and the skin just above it, and the band above
// folds, over a height that the risen brow does not overtake (skin folding over
// itself shows a hard edge); the brow rises whole over a stretch around the skin
// end. The row under the brow holds the lower edge of a thick brow sitting low
// over the eye: it rises with the brow, and over the middle of the eye the pull
// fades out within a third of the distance other pulls fade over (middleFade
// 0.05, a third of eye::kExposureFade), so that the skin just over the sheet
// stretches and not the brow's hair (held back there, that row stretched a low
// brow up into a dark smear under the raised one; faded over longer, it still
// held the lower edge of a brow that nearly meets the lid); beyond the eye's
// corners the pull fades over a longer way, so that the brow's tail is not drawn
// down to the still corner. The medial frontalis lifts the inner half of the
// brow whole, out to its inner end and its middle: lifted over a narrow stretch
// around the skin end, that brow kinked into a peak. The frown muscles move the
// brow and the skin between the brows, not the lids, over a long fade across, so
// that the skin the corrugator carries in does not bunch into a hard edge at the
// brow's inner end; the brow the depressor lowers presses the skin below it over
// a long fade, for the same reason as the frontalis.
constexpr BrowBand kBrowLift{-0.28, -0.16, 0.02, 0.40, 0.10, 0.30, 0.30, 0.05};
// The medial frontalis's band is the lateral one's but for its reach across
// (acrossFull, across).
constexpr BrowBand kInnerBrowLift{-0.28, -0.16, 0.02, 0.40, 0.20, 0.45, 0.30, 0.05};
constexpr BrowBand kCorrugatorBand{-0.28, -0.12, 0.08, 0.30, 0.10, 0.40};
constexpr BrowBand kDepressorBand{-0.34, -0.02, 0.08, 0.30, 0.20, 0.36};
constexpr BrowBand kProcerusBand{-0.62, -0.18, 0.06, 0.28, 0.18, 0.34};

// How far across the midline the platysma's field reaches, so that the
// lower lip bends there instead of stepping.
constexpr double kPlatysmaAcross = 0.24;

// How much more of the pull the lower lip's rim takes, in the middle of the
// mouth, than the upper lip from the zygomatic muscles (which lift the mouth
// corner or the upper lip's side), so that it shuts the slit. The teeth stay
// where they are under these muscles while the lips' line rises over them,
// and the slit of a pixel or two that fitted closed lips keep would show the
// crowns through it as white specks, or a rising upper lip their biting edge
// as a thin bar; the rim rising a little further goes up behind the upper
// lip and shuts the slit, the more the further the lips rise.
constexpr double kSlitLead = 0.5;
// The nose wing's lifter pulls the rims from far above, where the engine's
// pull on the lower rim is weaker than on the upper one: on a face whose
// closed lips keep a slit, the lower rim takes three times the upper one's
// share so that it still rises over the slit.
constexpr double kNoseWingSlitLead = 2.0;

// The share of the platysma's pull the lower lip's rim takes in the middle
// of the mouth: the lip comes down and out while its rim parts only a little
// from the upper lip, onto the mouth's dark inside; a rim pulled down in full
// uncovered the lower biting edge as a thin bar.
constexpr double kPlatysmaLipTop = 0.5;

// How much of the pull the slit's rims give up at its ends under a muscle
// that pulls the mouth corner out (see slitEndHold). A muscle that lifts the
// corner keeps its rims: held there, closed lips, whose rims lie together on
// the lip line, kink where the lip above the held rims rises.
constexpr double kSlitEndHold = 0.6;

// Origins on the skull and insertions in the skin of an average face.
constexpr Anchor kCorner = Point(VSK_FP_LEFT_MOUTH_CORNER);
const Placement kPlacements[] = {
    // Lateral and medial frontalis: the outer and inner brow rise.
    {"Frontalis LL", "Frontalis RR", Place(-0.80, 1.40), Point(VSK_FP_LEFT_BROW_2), 0.40, 1.0, 0.4,
     0.16, Lip::kBoth, false, &kBrowLift},
    {"Frontalis L", "Frontalis R", Place(-0.38, 1.45), Point(VSK_FP_LEFT_BROW_4), 0.40, 1.0, 0.4,
     0.16, Lip::kBoth, false, &kInnerBrowLift},
    // Toward the nose: the brow goes in and a little down (corrugator), the
    // inner brow down (depressor supercilii). The corrugator pulls toward a
    // point far across the midline, at the other eye's height, so that its line
    // of pull passes a little below the brow's inner end; its field fades out
    // before the midline, so the skin it carries in never folds over the other
    // side's (a hard edge between the brows). Fixed close below the brow's inner
    // end, it pulled that end down toward a point, bent into a hook under the
    // fold between the brows; from afar it carries the brow's inner part in
    // nearly alike, and its field shapes the move. Pulling from that low and a
    // quarter of the way, it brings the inner brow in and down enough that the
    // brow slants toward the nose.
    {"Corrugator L", "Corrugator R", Place(0.45, 0.35), Point(VSK_FP_LEFT_BROW_4), 0.44, 1.0, 0.3,
     0.26, Lip::kBoth, false, &kCorrugatorBand},
    {"Depressor sc L", "Depressor sc R", Place(-0.22, 0.10), Point(VSK_FP_LEFT_BROW_INNER), 0.75,
     1.0, 0.6, 0.2, Lip::kBoth, false, &kDepressorBand},
    // Down the nose: the skin between the brows comes down.
    {"Procerus", nullptr, Place(0.0, -0.2), Place(0.0, 0.72), 0.44, 1.0, 0.35, 0.17, Lip::kBoth,
     false, &kProcerusBand},
    // From beside the nose root: the nose wing and the upper lip beside it rise.
    {"Levator lab sup a.n L", "Levator lab sup a.n R", Place(-0.20, 0.30), Place(-0.24, -0.50),
     0.30, 1.0, 0.5, 0.12, Lip::kUpper, true, nullptr, kSideReach, 1.0, true, kNoseWingSlitLead},
    // From below the eye: the upper lip rises off the upper teeth. The rise
    // at full amount (about 0.11 at the lip's edge) stays below the top of
    // the mouth socket, which stays where it is under a linear muscle.
    {"Levator lab sup L", "Levator lab sup R", Place(-0.45, 0.20), Place(-0.22, -0.72), 0.26, 1.0,
     0.4, 0.12, Lip::kUpper, true},
    // The cheekbone's muscles: the corner (major) and the outer upper lip
    // (minor) go up and out.
    {"Zygomatic maj L", "Zygomatic maj R", Place(-0.95, 0.05), kCorner, 0.18, 1.0, 0.35, 0.13,
     Lip::kBoth, true, nullptr, kSideReach, 1.0, false, kSlitLead},
    {"Zygomatic min L", "Zygomatic min R", Place(-0.68, 0.08), Place(-0.32, -0.72), 0.14, 1.0, 0.4,
     0.10, Lip::kUpper, true, nullptr, kSideReach, 1.0, false, kSlitLead},
    // The rest of the muscles at the mouth corner: up, out, down and out, back.
    // The levator anguli oris lifts the corner. It is fixed far above it,
    // with a weak angular fall-off: fixed close above, it leaned over the
    // lips on one side of a turned or smiling face and stood upright on the
    // other, and the engine's fall-off, drawn from that slant, moved one
    // side about half as much; from afar it pulls alike on both, and its
    // field shapes the move. The values after the band: acrossMidline,
    // lipTop, evenAcrossDepth, slitLead, slitEndHold, aroundSkin.
    {"Levator a.oris L", "Levator a.oris R", Place(-0.42, 0.05), kCorner, 0.30, 0.2, 0.6, 0.2,
     Lip::kCorner, true, nullptr, kSideReach, 1.0, false, 0.0, 0.0, 0.6},
    // The risorius draws the corner out: the corner moves about the gain
    // times its distance, seen from the front, from the fixed end. The fit
    // of a turned photo narrows the far cheek toward its outline and moves
    // the lower cheek up or down on one side; fixed there, low at the
    // outline, the muscle drew one corner out two thirds as far as the other
    // and at another slant. Fixed on the cheek a little above the corner's
    // level and short of the outline, its distance to the corner changes
    // least from photo to photo. Its field fades out around the corner, so
    // that it moves the corner and the lips' ends, which every photo shows
    // alike, and not the cheek's folds and outline, which differ from side
    // to side (skin gathered toward a point at the outline would also
    // squeeze the alpha mask's fade there into pixel steps); its reach
    // beyond the corner carries the lips' ends along so that the move shows.
    {"Risorius L", "Risorius R", Place(-1.05, -0.65), kCorner, 0.20, 1.0, 1.0, 0.35, Lip::kBoth,
     true, nullptr, kSideReach, 1.0, false, 0.0, kSlitEndHold, 0.55},
    {"Depressor a.oris L", "Depressor a.oris R", Place(-0.58, -1.40), kCorner, 0.16, 1.0, 0.3, 0.10,
     Lip::kBoth, true},
    {"Buccinator L", "Buccinator R", Place(-0.85, -0.80), kCorner, 0.12, 1.0, 0.3, 0.2, Lip::kBoth,
     true},
    // Below the mouth: the lower lip comes down off the lower teeth. Fixed
    // well below the lip, the muscle pulls the lip's half down nearly
    // alike across it, not to a point that would draw it into a notch. Its
    // field reaches far across the midline, so that the lip bends over the
    // middle instead of kinking into a V point there; a wider zone would
    // drop the lip's outer part off the mouth socket on a turned head. The
    // values after the band: acrossMidline, lipTop, evenAcrossDepth,
    // slitLead, slitEndHold, aroundSkin, cornerHold.
    {"Depressor lab inf L", "Depressor lab inf R", Place(-0.25, -1.75), Place(-0.20, -0.92), 0.28,
     1.0, 0.5, 0.16, Lip::kLower, true, nullptr, 0.45, 1.0, false, 0.0, 0.0, 0.0, 0.8},
    // The chin's skin rises and pushes the lower lip up: the muscle pulls
    // toward a point well above the lips (its field leaves the upper lip
    // out), so that everything between its ends goes up and the lower lip,
    // far from that point, rises nearly as much as the skin below it rather
    // than folding under it; it stops well inside the chin's outline. The
    // point lies so high that the pull is nearly upright: a lip drawn in
    // toward the middle as well would shear against the still mouth corner.
    // Its field reaches far across the midline: the two muscles lie side by
    // side there, and a lip and chin that stop rising at the midline fold
    // into a V under the lip. Its ends lie near the midline, so that the
    // lip's middle rises nearly as far as its side, and its top does not
    // slant down from the side toward the still half into a mild V.
    {"Mentalis L", "Mentalis R", Place(-0.10, 0.50), Place(-0.10, -1.30), 0.55, 1.0, 0.15, 0.095,
     Lip::kLower, true, nullptr, 0.6, 0.4},
    // From the neck below the jaw: the lower lip and the corner go down and out.
    // The corner and the lip's rim lie beyond the skin end; the reach beyond it
    // takes them well inside the field, where the pull has not yet faded.
    {"Platysma L", "Platysma R", Place(-0.85, -1.75), Place(-0.30, -0.96), 0.30, 1.0, 0.6, 0.09,
     Lip::kLower, true, nullptr, kPlatysmaAcross, kPlatysmaLipTop},
};

const Region &Face(const GenericHead &g) { return g.heads[kCloseNeutral][kFace]; }

int VertexAt(const GenericHead &g, Anchor a, Side side) {
  if (a.point >= 0) return g.map[side == Side::kRight ? VSK_MIRROR_POINT[a.point] : a.point];
  return NearestFacingVertex(Face(g), side == Side::kRight ? -a.x : a.x, a.y, true);
}

// 1 on the lips' rows next to the slit, fading out over the rows further up
// or down.
double LipRows(GridCell cell) {
  const int fromSlit = cell.row <= grid::kUpperLipRow ? grid::kUpperLipRow - cell.row
                                                      : cell.row - grid::kLowerLipRow;
  return SmoothStep(4.0, 1.0, fromSlit);
}

// How many columns the lips' shares of a pull take to turn from the
// middle's to the corner's, ending at or near the corner.
constexpr double kCornerTurn = 3.0;

// The share of the pull a vertex takes from a muscle that holds the lips
// toward the mouth corner (cornerHold): all of it in the middle of the
// mouth, 1 - cornerHold at the corner and beyond it, out over the cheek,
// on the lips' rows next to the slit (less held on the rows further up or
// down).
double CornerShare(const Placement &p, GridCell cell) {
  return 1.0 - p.cornerHold * LipRows(cell) *
                   SmoothStep(grid::kSlitHalfWidth - kCornerTurn, grid::kMouthHalfWidth,
                              std::abs(cell.k));
}

// The share of a lip muscle's pull a vertex takes: all of it on the
// muscle's own side of the lip line, none on the other lip in the middle of
// the mouth, rising toward the corners, where the lips join: the lips part
// in the middle and stay together at the corners, whose opening a turned
// head sees past the edge of the mouth socket.
//
// A muscle that lifts the corner (kCorner) moves the lips only by the
// corner, the lower one kLowerCornerLead columns further in, so that its rim
// stays a little over the upper one. The slit's upper rim on a smile lies
// along the top of the teeth, which stay where they are: lifted over them,
// with the lower rim lagging below, it opened a dark wedge of the mouth's
// inside by the corner; on closed lips the slit, lifted over the teeth,
// showed their crowns through it.
constexpr double kLowerCornerLead = 0.5;
double LipShare(Lip lip, GridCell cell) {
  const bool upper = cell.row <= grid::kUpperLipRow;
  if (lip == Lip::kCorner) {
    const double end = grid::kMouthHalfWidth - (upper ? 0.0 : kLowerCornerLead);
    return 1.0 - LipRows(cell) * SmoothStep(end, end - kCornerTurn, std::abs(cell.k));
  }
  if (lip == Lip::kBoth || upper == (lip == Lip::kUpper)) return 1.0;
  return SmoothStep(grid::kSlitHalfWidth - kCornerTurn, grid::kMouthHalfWidth + 1,
                    std::abs(cell.k));
}

// The share of the pull a vertex of the lower lip takes from a muscle that
// holds the lip's top back (lipTop below 1): the rim takes lipTop, or as
// much as the upper lip beside it takes toward the corners (LipShare) and
// kLipTopLead more, so that the lips stay together there, the lower one a
// little over the upper; the row below takes half the rest and
// the rows further down all of the pull, so that the lip thickens rather
// than runs into the upper one, and no row overtakes the one above it.
constexpr double kLipTopLead = 0.2;
double LipTopShare(double lipTop, GridCell cell) {
  if (cell.row < grid::kLowerLipRow) return 1.0;
  const double top = std::max(lipTop, std::min(1.0, LipShare(Lip::kUpper, cell) + kLipTopLead));
  return top + (1.0 - top) * SmoothStep(0.0, 2.0, cell.row - grid::kLowerLipRow);
}

// The share of the pull the slit's rims take near its ends from a muscle
// that holds them (slitEndHold): 1 - slitEndHold at the ends, all of it
// kSlitEndHoldColumns further in.
constexpr double kSlitEndHoldColumns = 4.0;
double SlitEndShare(const Placement &p, GridCell cell) {
  if ((cell.row != grid::kUpperLipRow && cell.row != grid::kLowerLipRow) ||
      std::abs(cell.k) > grid::kSlitHalfWidth)
    return 1.0;
  return 1.0 - p.slitEndHold * SmoothStep(grid::kSlitHalfWidth - kSlitEndHoldColumns,
                                          grid::kSlitHalfWidth, std::abs(cell.k));
}

// The share of a lip muscle's pull a vertex takes (LipShare), the lower
// lip's rim taking 1 + slitLead of it from a muscle that shuts the slit,
// fading to all of it toward the corners, where the rims meet and have to
// stay together; near the slit's ends, less (SlitEndShare).
double RimShare(const Placement &p, GridCell cell) {
  const double share =
      p.slitLead == 0.0 || cell.row != grid::kLowerLipRow
          ? LipShare(p.lip, cell)
          : 1.0 + p.slitLead *
                      SmoothStep(grid::kSlitHalfWidth, grid::kSlitHalfWidth - 2, std::abs(cell.k));
  return share * SlitEndShare(p, cell);
}

double SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The face's outline in the frontal view, from the left eye's level down
// round the chin and up to the right eye's level: the feature points of the
// outline, which the alpha mask's edge follows on every fitted face.
class Outline {
 public:
  explicit Outline(const GenericHead &g) {
    for (const int p : kOutlinePoints) points_.push_back(Face(g).vertices[g.map[p]]);
  }
  // 0 on and outside the outline, rising to 1 from kNear to kFar inside it.
  double Fade(Vec3 v) const {
    double d = INFINITY;
    for (size_t i = 1; i < points_.size(); ++i)
      d = std::min(d, SegmentDistance(v, points_[i - 1], points_[i]));
    return Inside(v) ? SmoothStep(kNear, kFar, d) : 0.0;
  }

 private:
  static constexpr double kNear = 0.08, kFar = 0.35;
  // Inside: between the outline's two sides, or above its ends.
  bool Inside(Vec3 v) const {
    if (v.y >= std::min(points_.front().y, points_.back().y)) return true;
    bool inside = false;
    for (size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++) {
      const Vec3 a = points_[i], b = points_[j];
      if ((a.y > v.y) != (b.y > v.y) && v.x < a.x + (v.y - a.y) * (b.x - a.x) / (b.y - a.y))
        inside = !inside;
    }
    return inside;
  }
  std::vector<Vec3> points_;
};

// How much of the muscle's gain vertex v takes within a brow band around
// the skin end k.
double BandWeight(const BrowLine &brow, const BrowBand &band, Vec3 v, Vec3 k) {
  const double above = v.y - brow.HeightAt(v.x);
  const double across = std::fabs(v.x - k.x);
  return SmoothStep(band.low, band.lowFull, above) * SmoothStep(band.high, band.highFull, above) *
         SmoothStep(band.across, band.acrossFull, across);
}

// The angle between a and b, in radians.
double AngleBetween(Vec3 a, Vec3 b) {
  return std::acos(std::clamp(Dot(a, b) / (Length(a) * Length(b)), -1.0, 1.0));
}

// The engine's pull on a vertex p, per unit of contraction and of weight:
// it falls off with the angle between the axis and the line from the
// skeleton end s to p, over the zone angle, and with p's distance from s,
// both measured in 3-D; it moves p in x and y only.
double EnginePull(const Placement &p, Vec3 s, Vec3 k, double zone, Vec3 v) {
  const Vec3 axis = k - s, sv = v - s;
  const double rest = Length(axis), reach = (1.0 + p.outerArea) * rest, dist = Length(sv);
  if (dist > reach || dist <= 0.01) return 0.0;
  const double theta = AngleBetween(axis, sv);
  const double ratio = dist < rest ? dist / rest : (reach - dist) / (reach - rest);
  return std::exp(-std::pow(theta / zone, 2) * p.effectiveAngle) * std::sin(ratio * M_PI / 2) /
         dist;
}

// The share of the weight that makes the engine pull vertex v as it pulls
// the point of the same x and y that lies level with the muscle's axis (at
// the axis' depth where it passes v). The pull falls off with the 3-D angle
// from the axis, so the nose wing, standing well in front of the axis, would
// rise less than the cheek behind its edge and fold over it, its edge then
// drawn in pixel steps where the two surfaces cross; evened out, both move
// alike. At most kMostEvening, where the pull on v is nearly nothing.
double EvenAcrossDepth(const Placement &p, Vec3 s, Vec3 k, double zone, Vec3 v) {
  constexpr double kMostEvening = 6.0;
  const Vec3 axis = k - s;
  const double along =
      ((v.x - s.x) * axis.x + (v.y - s.y) * axis.y) / (axis.x * axis.x + axis.y * axis.y);
  const Vec3 level{v.x, v.y, s.z + along * axis.z};
  const double pull = EnginePull(p, s, k, zone, v), wanted = EnginePull(p, s, k, zone, level);
  if (wanted <= 0.0) return 1.0;
  return pull * kMostEvening > wanted ? wanted / pull : kMostEvening;
}

HeadField Weights(const GenericHead &g, const Placement &p, Side side, Vec3 skeleton, Vec3 skin,
                  double zone, const std::string &name) {
  HeadField field{name, {}};
  const BrowLine brow = BrowLineOf(g);
  const double reach = (1.0 + p.outerArea) * Length(skin - skeleton);
  const Region &face = Face(g);
  const std::vector<GridCell> cells = CellsByNumber(g.numbering);
  const Outline outline(g);
  const BrowBand noBand{};
  const BrowBand &band = p.band != nullptr ? *p.band : noBand;
  for (size_t i = 0; i < face.vertices.size(); ++i) {
    const Vec3 v = face.vertices[i];
    if (v.z < -0.6 || Length(v - skeleton) > reach) continue;
    double w = p.gain * SideWeight(side, v.x, p.acrossMidline) * RimShare(p, cells[i]) *
               std::min(eye::Exposure(g.eyes[0], v, band.FadeAt(g.eyes[0], v)),
                        eye::Exposure(g.eyes[1], v, band.FadeAt(g.eyes[1], v)));
    if (p.keepsOutline) w *= outline.Fade(v);
    if (p.aroundSkin > 0.0)
      w *= SmoothStep(p.aroundSkin, 0.0, std::hypot(v.x - skin.x, v.y - skin.y));
    w *= LipTopShare(p.lipTop, cells[i]) * CornerShare(p, cells[i]);
    if (p.band != nullptr) w *= BandWeight(brow, *p.band, v, skin);
    if (p.evenAcrossDepth) w *= EvenAcrossDepth(p, skeleton, skin, zone, v);
    if (w > 1e-4) field.weights.push_back({int(i), w});
  }
  return field;
}

}  // namespace

std::optional<Muscle> Place(const GenericHead &g, const std::string &name,
                            const std::string &headFieldName) {
  for (const Placement &p : kPlacements) {
    Side side;
    if (name == p.left)
      side = p.right != nullptr ? Side::kLeft : Side::kMiddle;
    else if (p.right != nullptr && name == p.right)
      side = Side::kRight;
    else
      continue;
    MuscleRecord r;
    r.name = name;
    r.headField = headFieldName;
    r.skeleton = VertexAt(g, p.skeleton, side);
    r.skin = VertexAt(g, p.skin, side);
    r.effectiveAngle = p.effectiveAngle;
    r.outerArea = p.outerArea;
    const Vec3 s = Face(g).vertices[r.skeleton], k = Face(g).vertices[r.skin];
    // The nodes lie across the muscle from the skin end, the counter-clockwise
    // one to the axis's left seen from the front (x right, y up).
    const double len = std::hypot(k.x - s.x, k.y - s.y);
    const double ax = -(k.y - s.y) / len * p.spread, ay = (k.x - s.x) / len * p.spread;
    r.nodeCCW = NearestFacingVertex(Face(g), k.x + ax, k.y + ay, true);
    r.nodeCW = NearestFacingVertex(Face(g), k.x - ax, k.y - ay, true);
    // The engine lifts a frontalis' fixed end before it pulls; the field
    // reaches as far as the lifted muscle does.
    const Vec3 pulledTo =
        name.find("Frontalis") != std::string::npos ? s + Vec3{0.0, 0.25, 0.0} : s;
    // The zone angle, the nodes' mean angle from the axis, weighs only the
    // evening across depth.
    const Vec3 axis = k - pulledTo;
    const double zone = p.evenAcrossDepth
                            ? 0.5 * (AngleBetween(Face(g).vertices[r.nodeCCW] - pulledTo, axis) +
                                     AngleBetween(Face(g).vertices[r.nodeCW] - pulledTo, axis))
                            : 0.0;
    return Muscle{r, Weights(g, p, side, pulledTo, k, zone, headFieldName)};
  }
  return std::nullopt;
}

MuscleRecord NoseStop(const GenericHead &g) {
  MuscleRecord r;
  r.name = "Nose stop";
  r.skeleton = g.map[VSK_FP_NOSE_TIP];
  r.outerArea = 0.1;
  return r;
}

}  // namespace datagen::linear
