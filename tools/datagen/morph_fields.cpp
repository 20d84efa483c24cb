#include "morph_fields.h"

#include <algorithm>
#include <cmath>

#include <visagekit/feature_points.h>

#include "expressions.h"
#include "eye_regions.h"
#include "head_shape.h"
#include "teeth_regions.h"

namespace datagen::morph {
namespace {

// The engine multiplies these three morphs by 3.
constexpr double kTripled = 1.0 / 3.0;
// Closed lids meet at 0.15 of the opening's height over the lower margin;
// the upper lid reaches 0.1 of the height past the lower's, its lashes on
// the lower lid's: further down they would draw a dark, stair-stepped line
// across the lower lid wherever the fit leaves the photo's margin a little
// off the sheet's.
constexpr double kLowerLidShare = 0.15;
constexpr double kLidOverlap = 0.1;
// A look down lowers the upper lid by moving its first two rows of quads
// (the lashes, and the skin just above them that holds their fringe) whole
// and stretching the rows above the more the nearer they lie to the lashes
// (see eye::Shape::MarginMoved): stretched lashes would darken the lid.
constexpr double kClosingSpread = 2.0;
constexpr double kClosingLashes = 2.0 / (eye::kUpperLidRows - 1);
// A closing lid hardly stretches its own rows, which on deep-set or
// dark-lashed eyes hold lashes, crease and shadow, all dark, and which
// stretched over the eye drew a dark block with upright streaks: the lashes
// (the first row of quads) come down whole, the rest of the lid squeezed to
// kLidKept of its height, and the cover (see eye_regions.h), the skin
// above the lid, unfolds after them over the rest of the eye. The cover
// stretches most next to the outline, kCoverStretch times as much as it
// does on the whole, and less and less toward its top row, which stays, so
// that the cover meets the face where it goes back behind it without a
// step. From kCoverBack of the way up the cover lies less and less in front
// of the lid's place, at the top as far behind the face as at rest.
constexpr double kLidKept = 0.8;
constexpr double kCoverBack = 0.7;
constexpr double kCoverStretch = 1.8;
// How far the unfolded rim lies in front of the closed lid's skin: the fit
// deepens the face around the eyes unevenly, and at less the lower lid's
// pale margin shows through the rim in dots.
constexpr double kRimOverLowerLid = 0.12;
// The levator's lift of the upper lid's middle, in eye widths. The lid's
// skin between the margin and the fold (0.16 high there) takes the lift
// squeezed; at 0.095 it kept 0.4 of its height, and the photo's lashes that
// reach up onto it broke into ragged spikes. At much less the eyes of a
// portrait widen by a pixel or two and hardly show it.
constexpr double kLidLift = 0.075;
// The squint: the margins come in by these shares of the opening (at less,
// the narrow or shadowed eyes of some photos hardly change).
constexpr double kSquintLower = 0.4, kSquintUpper = 0.15;
// How far a look aside takes the opening's margins beyond the lids'
// margins, under the lids: this times the slide (in eye widths) of the
// opening's height.
constexpr double kGazeTuck = 0.3;
// A look aside slides the middle of the eye, where the iris lies, whole;
// from these far along the eye (s) to the corners the slide eases off,
// behind the iris and ahead of it. A large iris reaches about this far from
// the corners: behind it, eased further in, the white stretches the iris's
// edge into a grey ghost of itself beside the moved iris. Ahead, the white
// is squeezed, to nothing where the slide eases off as fast as the columns
// lie apart (1.5 amount / ease = 1), and further the quads turn over.
constexpr double kGazeEaseBehind = 0.2, kGazeEaseAhead = 0.28;
// Behind the iris the slide starts this far from the corner (the first
// column): the white stretches steeply there, and a column next to the
// corner carried along would leave the sheet's chords below the lid's
// curved margin, where the face shows.
constexpr double kGazeStill = 0.04;
// A look up or down moves the opening's rows whole, those that reach the
// margin ahead gathering there (see kGazeGather), by at most this share of
// the lid's height ahead, where the eyeball turns in under the lid; the
// rows at the margin behind stay and those near it stretch, the more the
// closer, as this power of the share of the opening from the margin ahead.
constexpr double kGazeUnderLid = 0.6;
constexpr double kGazeStretch = 3;
// The rows that a look up or down takes past the margin ahead gather into a
// band this deep (a share of the opening's height) just inside it instead:
// cut off by the lid's edge, the iris drew a hard line that the renderer
// steps at every pixel row; gathered, the photo's soft edge of the iris
// stays along the lid.
constexpr double kGazeGather = 0.1;
// A look down takes the upper lid along by this share of the iris's drop:
// it covers the top of the iris as an eye looking down does, and the
// stretched rows under the upper margin with it.
constexpr double kGazeLidFollow = 0.35;
// The face under a moving eye (see EyeGaze) sinks by this times its move:
// not sunk, the face slid across where it is steep and came up through the
// opening in dark dots of the photo's unmoved iris. It moves under the
// opening's lower half, fading out toward the upper margin (whose lashes it
// dragged out above the lid in a dotted line) and under the lower lid over
// kFaceUnderLid of the lid's height. Up the opening it moves whole below
// kFaceFullBelow of the opening's height and fades out to none at
// kFaceFadeTop, a tenth below the upper margin.
constexpr double kFaceBehindGaze = 2;
constexpr double kFaceUnderLid = 0.3;
constexpr double kFaceFullBelow = 0.5, kFaceFadeTop = 0.9;
// The jaw of the open base head, scaled up to a full opening (13.5 degrees).
constexpr double kJawScale = 2.25;

const Region &Face(const GenericHead &g) { return g.heads[kCloseNeutral][kFace]; }
Vec3 FeatureAt(const GenericHead &g, int point) { return Face(g).vertices[g.map[point]]; }

DeformationFile Zero(const GenericHead &g, const std::string &name) {
  DeformationFile file;
  file.name = name;
  for (int r = 0; r < kRegionCount; ++r) {
    file.regions[r].assign(g.heads[kCloseNeutral][r].vertices.size(), Vec3{});
  }
  return file;
}

// A file that moves only the face: each vertex by field(its position).
template <typename Field>
DeformationFile FaceField(const GenericHead &g, const std::string &name, Field field) {
  DeformationFile file = Zero(g, name);
  const Region &face = Face(g);
  for (size_t i = 0; i < face.vertices.size(); ++i)
    file.regions[kFace][i] = field(face.vertices[i]);
  return file;
}

void AddScaled(DeformationFile &to, const DeformationFile &from, double k) {
  for (int r = 0; r < kRegionCount; ++r) {
    for (size_t i = 0; i < to.regions[r].size(); ++i)
      to.regions[r][i] = to.regions[r][i] + from.regions[r][i] * k;
  }
}

// The eye sheets of a side (kMiddle: both): region and shape.
struct Sheet {
  int region;
  const eye::Shape *shape;
};

std::vector<Sheet> SheetsOf(const GenericHead &g, Side side) {
  std::vector<Sheet> sheets;
  if (side != Side::kRight) sheets.push_back({kEye1, &g.eyes[0]});
  if (side != Side::kLeft) sheets.push_back({kEye2, &g.eyes[1]});
  return sheets;
}

// Adds to a file a movement of the eye sheets of `side`: each vertex by
// motion(shape, its place, its position), a model displacement.
template <typename Motion>
void MoveSheets(DeformationFile &file, const GenericHead &g, Side side, Motion motion) {
  for (const Sheet &sheet : SheetsOf(g, side)) {
    const Region &eye = g.heads[kCloseNeutral][sheet.region];
    for (size_t v = 0; v < eye.vertices.size(); ++v) {
      file.regions[sheet.region][v] = file.regions[sheet.region][v] +
                                      motion(*sheet.shape, eye::PlaceOf(int(v)), eye.vertices[v]);
    }
  }
}

// The displacement that takes a sheet vertex from one place to another.
Vec3 Towards(const eye::Shape &shape, const eye::Place &from, const eye::Place &to) {
  return shape.Point(to) - shape.Point(from);
}

// How far along the eye a look aside of `amount` eye widths slides column
// s, as a share of the amount: all of it in the middle of the eye, where
// the iris lies, so that the iris keeps its shape, easing off smoothly to
// nothing at the corners (sooner behind the iris than ahead of it). The
// white between the iris and each corner takes the squeeze or the stretch,
// most of it halfway; the corners, whose pink and shadowed skin would smear
// into the white stretched, keep their size.
double GazeShare(double s, double amount) {
  const double behind = amount > 0 ? s : 1 - s;
  return behind < 0.5 ? SmoothStep(kGazeStill, kGazeEaseBehind, behind)
                      : SmoothStep(0.0, kGazeEaseAhead, 1 - behind);
}

// A look aside moves a point of the opening along the eye by its column's
// share of `amount`. Where the whole amount slides, the point keeps its
// height over the lower margin: the iris rides along the lower lid and
// keeps its round lower edge, and where the opening it enters is lower or
// taller, the rows close up or spread under the upper margin, whose dark
// lashes hide the change. (Kept at its height over the corners' line, the
// iris passed under the lower lid wherever that rises, which cut it flat
// along a stepped line: the lid's edge, pale skin over a dark iris.)
// Toward the corners the point keeps more and more its place across the
// opening. Then the margins' rows shift to just beyond the margins there,
// under the lids, each shift fading toward the middle rows as the square of
// the share of the opening from the other margin.
eye::Place LookedAside(const eye::Shape &shape, const eye::Place &p, double amount) {
  const double share = GazeShare(p.s, amount), slide = share * amount;
  const double s = p.s + slide, opening = shape.Opening(s);
  if (slide == 0 || opening <= 0) return p;
  const double keep = 1 + (shape.Opening(p.s) / opening - 1) * share;
  const double tuck = kGazeTuck * std::fabs(slide);
  const double up = 1 + tuck - keep;
  return {eye::kOpening, s, p.t * keep + up * p.t * p.t - tuck * (1 - p.t) * (1 - p.t)};
}

// How far a look up or down of `amount` shares of the opening's height
// (downward positive) moves column s's rows whole, in the same measure: the
// amount, less where the lid ahead is low.
double UpDownShift(const eye::Shape &shape, double s, double amount) {
  const double opening = shape.Opening(s);
  if (opening <= 0) return 0;
  const double lid = amount > 0 ? eye::Shape::LowerLidHeight(s) : eye::Shape::UpperLidHeight(s);
  return std::copysign(std::min(std::fabs(amount), kGazeUnderLid * lid / opening), amount);
}

// A point of the opening looking up or down: the rows move by the column's
// shift, those that reach the margin ahead gathering just inside it, while
// the margin ahead stays, the one behind stays but for a few millionths of
// the opening, and the rows near it spread out.
eye::Place LookedUpOrDown(const eye::Shape &shape, const eye::Place &p, double amount) {
  const double d = std::fabs(UpDownShift(shape, p.s, amount));
  if (d == 0) return p;
  // From the margin ahead (x = 0) to the one behind (x = 1): moved by d,
  // then gathered smoothly into the band above x = 0, the margin ahead
  // staying where it is. The band is no deeper than the shift, so that the
  // rows move less and less as the shift goes to none.
  const double x = amount > 0 ? p.t : 1 - p.t;
  const double band = std::min(kGazeGather, d);
  const auto gathered = [band](double u) {
    return u > 0 ? u + band * std::log1p(std::exp(-u / band))
                 : band * std::log1p(std::exp(u / band));
  };
  const double moved = gathered(x - d + d * std::pow(x, kGazeStretch)) - gathered(-d) * (1 - x);
  return {eye::kOpening, p.s, amount > 0 ? moved : 1 - moved};
}

// The levator's lift of the upper margin at column s, in eye widths: the
// margin's own bow, scaled to kLidLift in the middle, so that the lashes
// keep their arch, only higher. The bow is flat over the middle and rises
// steeply from the corners; a lift that eased in slowly from them, as a
// smooth step does, raised a narrow eye's lashes into a tent.
double MarginLift(double s) {
  return kLidLift * eye::Shape::UpperBow(s) / eye::Shape::UpperBow(0.5);
}

// How far the levator raises the eye's sheet at place (s, h) of its frame
// (in eye widths): the upper margin by its lift, the lid's skin above it
// less and less up to the sheet's outline, which stays; the eye below it
// less and less down to the lower margin, which stays too.
double LiftAt(const eye::Shape &shape, double s, double h) {
  const double upper = shape.UpperMargin(s), lower = shape.LowerMargin(s);
  if (s <= 0 || s >= 1 || h <= lower) return 0;
  if (h >= upper)
    return MarginLift(s) * std::max(0.0, 1 - (h - upper) / eye::Shape::UpperLidHeight(s));
  return MarginLift(s) * SmoothStep(0.0, 1.0, (h - lower) / (upper - lower));
}

// How far the face at model p moves under an eye whose opening's points go
// where look(shape, place) takes them: as the opening's point over it, and
// back, under the opening's lower half and a little way under the lower lid
// (see kFaceBehindGaze).
template <typename Look>
Vec3 UnderOpening(const eye::Shape &shape, Vec3 p, Look look) {
  const auto [s, h] = shape.FrameOf(p);
  const double lower = shape.LowerMargin(s), opening = shape.Opening(s);
  if (s <= 0 || s >= 1 || opening <= 0) return Vec3{};
  const double beyond = std::max(lower - h, 0.0) / eye::Shape::LowerLidHeight(s) / kFaceUnderLid;
  const double t = (h - lower) / opening;
  if (beyond >= 1 || t >= kFaceFadeTop) return Vec3{};
  const eye::Place at{eye::kOpening, s, Clamp01(t)};
  const eye::Place to = look(shape, at);
  Vec3 d = shape.At(to.s, shape.HeightOf(to)) - shape.At(at.s, shape.HeightOf(at));
  d.z = -kFaceBehindGaze * Length(d);
  return d * ((1 - beyond) * SmoothStep(kFaceFadeTop, kFaceFullBelow, t));
}

// The place t of the upper lid (the cover's beyond 1) of a lid closed by
// `drop` lid heights at its margin (see kLidKept): the lashes whole, the lid
// above squeezed, the cover stretched up to its top row, which stays. The
// cover's place is a cubic of its share u of the way up, whose slopes are
// kCoverStretch times the cover's mean stretch at the outline and 1 (no
// stretch) at the top.
double ClosedLidPlace(double t, double drop) {
  const double lashes = 1.0 / (eye::kUpperLidRows - 1);
  if (t <= lashes) return t - drop;
  const double outline = lashes - drop + kLidKept * (1 - lashes);
  if (t <= 1) return lashes - drop + kLidKept * (t - lashes);
  const double top = 1 + eye::kCoverReach, span = top - outline;
  const double u = (t - 1) / eye::kCoverReach;
  const double a = kCoverStretch, b = eye::kCoverReach / span;
  const double f = (u * u * u - 2 * u * u + u) * a + (3 - 2 * u) * u * u + (u * u * u - u * u) * b;
  return outline + span * f;
}

// The skin around an eye gathers toward it and the cheek below rises, fading
// out at about twice the eye's size: the orbicularis oculi's pull on the face.
Vec3 Gather(const eye::Shape &shape, Vec3 p) {
  const Vec3 c = shape.Centre();
  const double reach = std::hypot((p.x - c.x) / 0.33, (p.y - c.y) / 0.18);
  const double ring = p.z < 0 ? 0.0 : 1.0 - SmoothStep(1.0, 2.0, reach);
  const double cheek = 0.04 * SmoothStep(c.y + 0.05, c.y - 0.15, p.y);
  return Vec3{(c.x - p.x) * 0.12, (c.y - p.y) * 0.12 + cheek, 0.0} * ring;
}

// A bump of height 1 at the origin that falls smoothly to 0 at radius 1.
double Bump(double u, double v) {
  const double r2 = u * u + v * v;
  return r2 < 1 ? (1 - r2) * (1 - r2) : 0.0;
}

// The mouth as the feature points place it.
struct MouthFrame {
  Vec3 centre;
  double halfWidth;
  // Weight of the lips and the skin around them, up to just below the nose
  // (front of the face only).
  double Around(Vec3 p) const {
    return p.z < 0 ? 0.0 : Bump((p.x - centre.x) / (1.6 * halfWidth), (p.y - centre.y) / 0.5);
  }
  // Weight of the lips themselves.
  double Lips(Vec3 p) const {
    return p.z < 0 ? 0.0 : Bump((p.x - centre.x) / (1.2 * halfWidth), (p.y - centre.y) / 0.25);
  }
  // Weight of the lips out to past the corners, nearly flat over the mouth:
  // what the corners do, the whole lip does.
  double Mouth(Vec3 p) const {
    if (p.z < 0) return 0.0;
    const double u = (p.x - centre.x) / (2.0 * halfWidth), v = (p.y - centre.y) / 0.45;
    return std::max(0.0, 1.0 - u * u - v * v);
  }
  double Across(Vec3 p) const { return std::clamp((p.x - centre.x) / halfWidth, -1.2, 1.2); }
  // How far toward the middle a rounding gathers the point, as a share of
  // what it gathers the corners: the lips' middle a little less than evenly
  // (a point halfway to a corner comes in 0.5 * (1 - kGatherEase / 2) = 0.4
  // as far), the lips toward the corners more, easing out beyond the
  // corners to nothing kGatherReach half widths from the middle, and fading
  // above and below the mouth. A gather that grew toward the middle would
  // squeeze the middle of the lips most, and the photo's features there
  // (the upper lip's bow, a groove in the lower lip) would sharpen into a
  // peak and a crack. Gathered evenly, the lower lip of a photo that grins
  // with its teeth, low in the middle and high toward the corners, drew the
  // narrow mouth's opening as a V; its middle kept wider keeps the rounder
  // bottom of the grin. (The rounding's gather of the corners,
  // kRoundGather * round in Mouth, must stay below 1 / (1 + kGatherEase) of
  // the half width, or the lips near the corners would cross them.)
  static constexpr double kGatherReach = 2.2, kGatherEase = 0.4;
  double Gathered(Vec3 p) const {
    if (p.z < 0) return 0.0;
    const double a = (p.x - centre.x) / halfWidth, v = (p.y - centre.y) / 0.45;
    const double outside = std::abs(a) - 1.0;
    double share = a * (1.0 - kGatherEase + kGatherEase * std::abs(a));
    if (outside > 0) {
      // A cubic from the corner (share 1, slope 1 + kGatherEase) to the reach
      // (0, flat).
      const double span = kGatherReach - 1.0, t = std::min(1.0, outside / span);
      share = std::copysign(
          (2 * t - 3) * t * t + 1 + (1.0 + kGatherEase) * span * t * (1 - t) * (1 - t), a);
    }
    return share * std::max(0.0, 1.0 - v * v);
  }
};

MouthFrame MouthOf(const GenericHead &g) {
  const Vec3 upper = FeatureAt(g, VSK_FP_UPPER_INNER_LIP),
             lower = FeatureAt(g, VSK_FP_LOWER_INNER_LIP);
  const Vec3 left = FeatureAt(g, VSK_FP_LEFT_MOUTH_CORNER),
             right = FeatureAt(g, VSK_FP_RIGHT_MOUTH_CORNER);
  return {(upper + lower) * 0.5, 0.5 * (right.x - left.x)};
}

// A move across the face at the face point p, turned to slide along the
// surface: it goes back as far as the face curves away under it. Moved
// straight sideways, a mouth corner stands off the cheek, and a turned head
// shows the far one as a spike past its outline. Where the face turns far
// aside (under the lip's corners), the slope counts as no steeper than
// where the normal's depth share is kLeastFacing: steeper, a wide spread
// sank the skin behind the mouth's inside, which showed as dark patches.
constexpr double kLeastFacing = 0.6;
Vec3 AlongFace(Vec3 p, Vec3 move) {
  const Vec3 n = HeadNormal(p);
  const double facing = std::max(n.z, kLeastFacing);
  return {move.x, move.y, move.z - (n.x * move.x + n.y * move.y) / facing};
}

// Lips gather toward the middle and push forward, weighted per vertex.
Vec3 Gather(const MouthFrame &m, Vec3 p, double amount) {
  return {-0.22 * amount * m.Across(p) * m.Around(p), 0.0, 0.10 * amount * m.Lips(p)};
}

// Lips press together and roll in a little: each closes toward the lip line.
Vec3 Press(const MouthFrame &m, Vec3 p, double amount) {
  const double lips = m.Lips(p);
  return Vec3{0.0, -0.3 * (p.y - m.centre.y) * lips, -0.03 * lips} * amount;
}

// How far the upper lip's rim rises off the teeth and the lower lip's rim
// drops off them at full amount.
constexpr double kUpperLipLift = 0.05, kLowerLipDrop = 0.045;
// The upper lip rises off the incisors for F, V by kTuckLipLift more in the
// middle (not at the corners, where a smiling photo's lifted lip would bare
// the socket), so that about a third of a closed head's upper crowns shows
// over the tucked lower lip: at less, the lips left the crowns only a
// pixel's slit and they broke into specks.
constexpr double kTuckLipLift = 0.05;

// A full rounding gathers the lips in by kRoundGather times their weight
// (MouthFrame::Gathered) and brings the corners forward by kRoundForward,
// about as far as the face curves back between the corner and the middle.
constexpr double kRoundGather = 0.135, kRoundForward = 0.09;

// How much further down a rounding tighter than 1 brings the skin beyond the
// lip corners (the 1 - onMouth part in Mouth), per unit of rounding beyond
// 1, as a share of the full rounding's corner drop (0.08 * corner * mouth).
constexpr double kCornerDeeper = 1.2;

// How far a rounding tighter than 1 brings the lower rim down toward the
// slit's ends, per unit of rounding beyond 1. A face whose photo grins holds
// the lower rim so high toward the ends that, gathered narrow, it ran from
// the ends straight down to its middle, and the opening came to a point at
// the bottom; lowered there it rounds. On a closed-mouth face it blunts the
// ends of the lens the rims part into. It is the one drop the lower lip
// between the corners takes, and it grows toward the ends, so the lip's
// sides never stand above its middle. The rim gathers in as the upper one
// does: held wider, the far end of a rounded lower lip slid off the mouth's
// inside on a grinning photo turned 30 degrees.
constexpr double kEndDrop = 0.1;

// A relaxed mouth (the quiet sounds) takes a smile's lift off the corners:
// they come in by kRelaxIn of a full rounding's gather and down by
// kRelaxDrop, the lips above and below with them, so that closed lips stay
// shut; they come forward a little too, as a rounding's corners do.
// Gathered further, a closed mouth pursed. Rounded a little instead, a
// photo's grin barely changed: the rounding's drop leaves the lower lip
// where it is, and its push forward and ring would make a pout of it.
// Dropped further, the corners of a closed-mouth photo, which has no lift to
// lose, turned down into a sad mouth; less than this leaves the grin on a
// photo that smiles with its teeth and a quiet sound with the jaw a little
// open (K).
constexpr double kRelaxIn = 0.6, kRelaxDrop = 0.08;

// How far a rounding rolls the lower lip's rim back in the middle of the
// mouth, per unit of rounding.
constexpr double kRimRollIn = 0.2;

// Pressed lips. A fitted face keeps the lips as far apart as the photo's
// (touching on a closed-mouth photo, up to about 0.32 apart on a laughing
// one), and one field has to shut them all: the lips overlap by what the
// photo's opening leaves over, the lower one rolled in behind the upper.
// Its rim and the row below rise by kPressRise in the middle of the mouth
// and go back by kPressBack, the rows further down follow less and less
// (the rise as the kPressRisePower of the back's share), so that on a
// closed photo the lip's top slides up behind the upper lip while its front
// rises only a little, and on an open one the photo's teeth along the lip's
// rim stay hidden; lips that met half way in front of each other would cut
// through each other in a stair-stepped line, the inner lip's dark showing
// in the cuts. The upper lip comes down by kPressDrop and stays in front:
// on a wide grin the lower lip has far to go, and the upper lip's share,
// taken up by the skin above it, leaves the lower one less to stretch. (The
// closed photo's lips come down by as much: a closed mouth pressed sits a
// little lower.) The teeth go back by kPressTeethBack, behind the rolled-in
// lower lip that covers them on an open-mouthed photo.
constexpr double kPressRise = 0.30, kPressBack = 0.25, kPressDrop = 0.10;
constexpr double kPressTeethBack = 0.2;
// The upper lip's rim folds up behind the row above it, by kRimTuckUp
// besides the drop (as far as that row lies above it, less the drop's
// fading) and back by kRimTuckBack, so that row becomes the lip's edge. A
// photo that bares its teeth paints the crowns' edge onto the rim's quads,
// which drew broken white fragments along the shut lips' line, and the dark
// line a closed photo's lips meet in, held at the edge of a lip in front of
// another, drew it as a stair-stepped line of dots.
constexpr double kRimTuckUp = 0.05, kRimTuckBack = 0.1;
// Rows over which the movement fades: below the lower rim's next row, above
// the upper rim. On an open head the rows below the lower rim stretch to
// close the gap; six share the rise, down into the chin's plain skin, so
// that no band stretches far enough to draw the photo's lip (its upright
// creases, the teeth painted along its rim) into upright stripes, and the
// lip's front on a closed head still rises only a little. Above, the drop
// fades out over the skin up to the nose.
constexpr double kPressLowerRows = 6.0, kPressUpperRows = 6.0;
// Above 1, so that the rise fades faster than the back and the lip's front
// rises less than its rolled-in top.
constexpr double kPressRisePower = 1.5;
// Toward the slit's ends the press fades as 1 - (k / kSlitHalfWidth) to this
// power: nearly whole out to the last two columns, where the open heads'
// gap narrows. Fading sooner, it left the grin's lips apart there, a sliver
// of crowns between them.
constexpr double kPressEndPower = 8.0;

// The share of a mouth field that holds at slit column k, whole in the
// middle and fading as 1 - (k / kSlitHalfWidth) to `power` toward the ends.
double SlitMiddle(int k, double power) {
  return 1.0 - std::pow(double(k) / grid::kSlitHalfWidth, power);
}

void PressLips(DeformationFile &file, const GenericHead &g, double press) {
  if (press == 0.0) return;
  const std::vector<GridCell> cells = CellsByNumber(g.numbering);
  for (size_t i = 0; i < cells.size(); ++i) {
    const GridCell c = cells[i];
    if (std::abs(c.k) >= grid::kSlitHalfWidth) continue;
    const double middle = SlitMiddle(c.k, kPressEndPower);
    Vec3 &d = file.regions[kFace][i];
    if (c.row <= grid::kUpperLipRow) {
      d.y -= press * kPressDrop * middle *
             SmoothStep(kPressUpperRows, 0.0, grid::kUpperLipRow - c.row);
      if (c.row == grid::kUpperLipRow)
        d = d + Vec3{0.0, kRimTuckUp, -kRimTuckBack} * (press * middle);
    } else {
      const double w = SmoothStep(kPressLowerRows + 1.0, 1.0, c.row - grid::kLowerLipRow);
      d = d +
          Vec3{0.0, kPressRise * std::pow(w, kPressRisePower), -kPressBack * w} * (press * middle);
    }
  }
  for (int r : {kUpperTeeth, kLowerTeeth}) {
    for (Vec3 &d : file.regions[r]) d.z -= press * kPressTeethBack;
  }
}

// Brings a closed head's upper teeth strip down by `crowns`, its top row,
// in the gum, by `gum`.
void LowerUpperRow(DeformationFile &file, double gum, double crowns) {
  std::vector<Vec3> &upper = file.regions[kUpperTeeth];
  for (size_t i = 0; i < upper.size(); ++i) {
    if (teeth::InOpenCopy(int(i), teeth::kUpperCopy)) continue;
    upper[i].y -= teeth::StripRow(int(i)) == 0 ? gum : crowns;
  }
}

// The lower lip tucked under the upper teeth (F, V). Its rim rolls up by
// kTuckRise and back by kTuckBack in the middle of the mouth, the two rows
// below following less and less over kTuckRows rows, so that the lip's top
// turns in while its front stays round. A fitted face keeps its lips as far
// apart as the photo's, and one field serves all of them, so the teeth do
// the rest, differently on the two kinds of head. A closed head's upper
// crowns come down by kTuckCrownDrop besides what the parted lips ask (see
// CloseRowsAsLipsPart), their edge everywhere behind the risen rim, beside
// the middle too, where it stands higher: the crowns rest on the lip, which
// hides their edge, and show between it and the raised upper lip. Held
// above the rim, their edge left a dark line of the mouth's inside under a
// bright strip of crowns. An open head's rows stay in the photo's bite, its
// lower lip well below the upper edge; there the lower row's crowns and gum
// margin rise by kTuckLowerRise, about as far as the crowns show under the
// upper ones, while its bottom row stays: the gum stretches and fills the
// opening under the upper crowns, as the inside of the rolled-up lip would.
// Risen whole, the row showed the dark lower end of its gum there as a
// wedge under a grin's crowns. A lip that rose as far would cover a closed
// head's crowns whole.
constexpr double kTuckRise = 0.03, kTuckBack = 0.15, kTuckRows = 3.0;
constexpr double kTuckCrownDrop = 0.08, kTuckLowerRise = 0.2;
// The tuck fades toward the slit's ends with this power of the column's
// share (see SlitMiddle), sooner than the press: the lip turns in under the
// upper teeth in the middle of the mouth, and its ends toward the corners
// stay as they were.
constexpr double kTuckEndPower = 4.0;

// Raises a closed head's lower teeth strip, the tongue with it, by `dy`.
void RaiseClosedLowerRow(DeformationFile &file, double dy) {
  std::vector<Vec3> &lower = file.regions[kLowerTeeth];
  for (size_t i = 0; i < lower.size(); ++i) {
    if (!teeth::InOpenCopy(int(i), teeth::kLowerCopy)) lower[i].y += dy;
  }
}

void TuckLowerLip(DeformationFile &file, const GenericHead &g, double tuck) {
  if (tuck == 0.0) return;
  const std::vector<GridCell> cells = CellsByNumber(g.numbering);
  for (size_t i = 0; i < cells.size(); ++i) {
    const GridCell c = cells[i];
    if (c.row < grid::kLowerLipRow || std::abs(c.k) >= grid::kSlitHalfWidth) continue;
    const double middle = SlitMiddle(c.k, kTuckEndPower);
    const double w = SmoothStep(kTuckRows, 0.0, c.row - grid::kLowerLipRow);
    file.regions[kFace][i] =
        file.regions[kFace][i] + Vec3{0.0, kTuckRise * w, -kTuckBack * w} * (tuck * middle);
  }
  LowerUpperRow(file, 0.0, kTuckCrownDrop * tuck);
  std::vector<Vec3> &lower = file.regions[kLowerTeeth];
  for (size_t i = 0; i < lower.size(); ++i) {
    const int v = int(i);
    // The edge and middle row; the bottom row stays.
    if (teeth::InOpenCopy(v, teeth::kLowerCopy) && !teeth::OnTongue(v) &&
        teeth::StripRow(v) < teeth::kRows - 1)
      lower[i].y += kTuckLowerRise * tuck;
  }
}

// The rows a closed head holds apart around its lips' line come together
// as the shape lifts the lips off the teeth (the jaw's opening comes after,
// with its own share; a rounded mouth's ring opens onto the inside): the
// upper row by as much as both lips part, at most down to where the lower
// row stood, the lower one by as much as the lower lip drops, at most up to
// the line, so that its edge keeps its clearance under the lip (brought up
// by the whole parting, it crossed the lower lip of the quiet sounds at
// half amount as an ivory dash). So a mouth shape that parts the lips a
// little shows the upper teeth between them. The upper crowns' resting
// lift comes off as soon as the lips part at all; the strip's top row, in
// the gum, keeps it (see kJawGumDescent). An open head's rows, in a closed
// bite at its lips, stay: an upper row that came down under a lip raised
// off it uncovered its gum.
void CloseRowsAsLipsPart(DeformationFile &file, const MouthShape &shape) {
  const double parting = kUpperLipLift * shape.upperLip + kLowerLipDrop * shape.lowerLip;
  const double gum =
      std::clamp(parting, 0.0,
                 teeth::kClosedUpperParting - teeth::kClosedRestLift + teeth::kClosedLowerParting);
  const double crowns = parting > 0.0 ? gum + teeth::kClosedRestLift : 0.0;
  const double lower = std::clamp(kLowerLipDrop * shape.lowerLip, 0.0, teeth::kClosedLowerParting);
  LowerUpperRow(file, gum, crowns);
  RaiseClosedLowerRow(file, lower);
}

// Clenched teeth behind parted lips (EE): a closed head's upper row comes
// down by kClenchUpper, as far as the jaw's full opening brings it, past
// what the parting brings (CloseRowsAsLipsPart), and its lower row up by
// kClenchLower, the tongue with it, so that at half amount the lips' small
// opening already shows the crowns as a band and at full amount the upper
// crowns fill it, their edge behind the lower lip.
// Brought down only as far as the lips part, the edge stayed at the upper
// lip's rim, and the opening showed a broken line of single crown pixels.
// An open head's rows, already in a closed bite, stay.
constexpr double kClenchUpper = teeth::kJawDescent, kClenchLower = 0.1;

void ClenchRows(DeformationFile &file, double clench) {
  if (clench == 0.0) return;
  LowerUpperRow(file, kClenchUpper * clench, kClenchUpper * clench);
  RaiseClosedLowerRow(file, kClenchLower * clench);
}

// A small round opening shows the mouth's dark inside, the upper crowns'
// edge at most at its top: the upper row rises by kApartUp and the lower
// row (with the tongue) drops by kApartDown behind the lips. A face fitted
// to a photo with an open, toothy smile holds its rows in a closed bite
// wherever the photo's lips are, and rounded lips would frame a patch of
// teeth; on a closed-mouth face the rows only go further behind the lips.
constexpr double kApartUp = 0.085, kApartDown = 0.3;

void RowsApart(DeformationFile &file, double apart) {
  for (Vec3 &d : file.regions[kUpperTeeth]) d.y += kApartUp * apart;
  for (Vec3 &d : file.regions[kLowerTeeth]) d.y -= kApartDown * apart;
}

// Spread lips widen the rows of teeth by kRowsSpread of their width per unit
// of spreading: a photo that grins already shows its rows out to its
// corners, and the wider mouth of EE opened dark wedges of the mouth's
// inside beside them.
constexpr double kRowsSpread = 0.12;

void SpreadRows(DeformationFile &file, const GenericHead &g, double width) {
  for (int r : {kUpperTeeth, kLowerTeeth}) {
    const std::vector<Vec3> &rest = g.heads[kCloseNeutral][r].vertices;
    for (size_t i = 0; i < rest.size(); ++i)
      file.regions[r][i].x += kRowsSpread * width * rest[i].x;
  }
}

// The lower teeth region (the tongue with it) of the closed neutral head
// where a fitted head holds it.
Region FittedLowerTeeth(const GenericHead &g) {
  const Head &head = g.heads[kCloseNeutral];
  Region upper = head[kUpperTeeth], lower = head[kLowerTeeth];
  teeth::Adjust(upper, lower, head[kFace], kTeethAnchors, kCloseNeutral);
  return lower;
}

// The tongue's tip between the teeth (TH): the tongue turns by kTongueTilt
// about its tip, its back rising, and the tip comes forward by
// kTongueForward and down by kTongueDrop (the jaw's turn comes besides).
// How the rows stand around the tip differs with the head a face was
// fitted from. An open head holds them in a closed bite, the lower row well
// behind the upper one: the tip must pass below the upper biting edge and
// in front of the lower crowns, where the opening shows it under the upper
// teeth (a tip that rises behind the upper crowns stays hidden on every
// photo that smiles with its teeth). A closed head holds the upper edge
// higher, above the slit its lips part into: there the tip lies under the
// lower lip, and the tilted back of the tongue, still behind the upper
// crowns, fills the slit.
constexpr double kTongueTilt = 40.0, kTongueForward = 0.20, kTongueDrop = 0.09;

void PushTongue(DeformationFile &file, const GenericHead &g, double tongue) {
  if (tongue == 0.0) return;
  const Region fitted = FittedLowerTeeth(g);
  const Vec3 tip = fitted.vertices[teeth::kStripVertices + teeth::kTongueColumns / 2];
  std::vector<Vec3> &lower = file.regions[kLowerTeeth];
  for (size_t i = 0; i < lower.size(); ++i) {
    if (!teeth::OnTongue(int(i))) continue;
    const Vec3 p = fitted.vertices[i];
    lower[i] =
        lower[i] +
        (TurnedAboutX(p, tip, kTongueTilt) - p + Vec3{0.0, -kTongueDrop, kTongueForward}) * tongue;
  }
}

}  // namespace

DeformationFile JawOpen(const GenericHead &g, const std::string &name) {
  DeformationFile file = Zero(g, name);
  const Region &closed = Face(g);
  const Region &open = g.heads[kOpenNeutral][kFace];
  for (size_t i = 0; i < closed.vertices.size(); ++i) {
    file.regions[kFace][i] = (open.vertices[i] - closed.vertices[i]) * kJawScale;
  }
  // A closed head's upper row comes down into the opening; an open head's
  // already shows under its lip, and one that came down uncovered its gum.
  LowerUpperRow(file, teeth::kJawGumDescent, teeth::kJawDescent);
  // The lower teeth turn with the jaw, from where a fitted head holds them.
  // A closed head's row rises besides to come out from behind the lip, the
  // tongue with it (see kJawRise); an open head's row stays with its lip,
  // rising only a little (kOpenJawRise), and its tongue rises off its
  // resting place. The turn would also take the row's front back by about
  // 0.2; it keeps its depth under the upper row instead, as a jaw whose
  // hinge glides forward while it opens does: seen turned, a row behind the
  // upper one slid toward the near side and showed its far end inside the
  // opening as an upright cut edge.
  const Region lower = FittedLowerTeeth(g);
  const auto turn = [](Vec3 p) { return (TurnJaw(p, 1.0) - p) * kJawScale; };
  const double frontDepthChange = turn(lower.vertices[teeth::kFrontCentreVertex]).z;
  for (size_t i = 0; i < lower.vertices.size(); ++i) {
    const bool open = teeth::InOpenCopy(int(i), teeth::kLowerCopy);
    const double tongue = open && teeth::OnTongue(int(i)) ? teeth::kTongueRestDrop : 0.0;
    const double rise = (open ? teeth::kOpenJawRise : teeth::kJawRise) + tongue;
    file.regions[kLowerTeeth][i] = turn(lower.vertices[i]) + Vec3{0.0, rise, -frontDepthChange};
  }
  return file;
}

DeformationFile EyelidClose(const GenericHead &g, Side side, const std::string &name) {
  DeformationFile file = Zero(g, name);
  MoveSheets(file, g, side, [](const eye::Shape &shape, const eye::Place &p, Vec3 at) {
    // The lids' skin comes over the eye, which stays.
    const double opening = shape.Opening(p.s);
    if (p.part == eye::kOpening) return Vec3{};
    if (p.part == eye::kLowerLid) {
      return Towards(
          shape, p, shape.MarginMoved(p, kLowerLidShare * opening, kClosingSpread, kClosingLashes));
    }
    const double lid = eye::Shape::UpperLidHeight(p.s);
    if (lid <= 0) return Vec3{};
    const double drop = (1 - kLowerLidShare + kLidOverlap) * opening / lid;
    eye::Place to = p;
    to.t = ClosedLidPlace(p.t, drop);
    if (p.rim) {
      // The rim unfolds below the closed margin, in front of the lower lid;
      // up to about two thirds closed it stays behind the lid and the eye.
      to.t = ClosedLidPlace(0, drop) - eye::kRimDrop;
      return shape.Point(to) + Vec3{0, 0, kRimOverLowerLid} - at;
    }
    if (!p.cover) return Towards(shape, p, to);
    Vec3 closed = shape.Point(to);
    const double up = (p.t - 1) / eye::kCoverReach;
    const double depth = shape.FaceZ(at) - at.z, behind = shape.FaceZ(closed) - depth;
    closed.z += depth;
    closed.z += (behind - closed.z) * SmoothStep(kCoverBack, 1.0, up);
    return closed - at;
  });
  return file;
}

DeformationFile LidLift(const GenericHead &g, const std::string &name) {
  // The face under the sheets rises with them. The fit carries the lid's
  // margin and the eye's top row, which lies deeper, to places up to a pixel
  // apart, and the face shows between them; at rest it wears the same
  // texels there, but left in place under a lifted lid, it showed the
  // photo's lid skin at its old place: a pale, speckled line over the
  // lashes, or dark steps along the top of the iris.
  DeformationFile file = FaceField(g, name, [&](Vec3 p) {
    Vec3 d{};
    if (p.z < 0) return d;
    for (const eye::Shape &shape : g.eyes) {
      const auto [s, h] = shape.FrameOf(p);
      d = d + shape.up * (LiftAt(shape, s, h) * kTripled);
    }
    return d;
  });
  MoveSheets(file, g, Side::kMiddle, [](const eye::Shape &shape, const eye::Place &p, Vec3) {
    // The lid's skin gathers toward its fold; the eye's upper part follows
    // the margin, so no part of the face shows between them. The rows at
    // the margin (the photo's lashes) rise whole with it and the eye's
    // middle stretches: stretched, the lashes would widen up under the lid's
    // edge into a dark band with a stair-stepped top.
    if (p.part == eye::kUpperLid)
      return Towards(shape, p, shape.MarginMoved(p, MarginLift(p.s))) * kTripled;
    if (p.part == eye::kOpening) {
      const double h = shape.HeightOf(p);
      return (shape.OpeningPoint(p.s, h + LiftAt(shape, p.s, h)) - shape.Point(p)) * kTripled;
    }
    return Vec3{};
  });
  return file;
}

DeformationFile EyeGaze(const GenericHead &g, Side side, bool horizontal, double amount,
                        const std::string &name) {
  // Where a point of the opening goes: aside, every point slides along the
  // eye, the margins with the rest, the corners not at all; toward +x for a
  // positive amount. (Margins held still would shear the rows next to them
  // past whole columns, whose quads then turn over.) The margins tuck a
  // little under the lids: a margin slid along its own curve cuts its
  // chords elsewhere than the lid's margin does, and the slivers between
  // would show the background. Up or down, across the rows, downward for a
  // positive amount; what passes the margin ahead gathers just inside it.
  const auto look = [&](const eye::Shape &shape, const eye::Place &p) {
    return horizontal ? LookedAside(shape, p, shape.along.x > 0 ? amount : -amount)
                      : LookedUpOrDown(shape, p, amount);
  };
  // The face under the opening moves with it. The fit carries the lids'
  // margins and the opening's margin rows, which lie deeper, to places up
  // to a pixel apart, and the face shows between them: left in place, it
  // showed the photo's unmoved eye there, the iris's dark edge stepped
  // along the lower lid behind the moved iris.
  DeformationFile file = FaceField(g, name, [&](Vec3 p) {
    Vec3 d{};
    if (p.z < 0) return d;
    for (const Sheet &sheet : SheetsOf(g, side)) d = d + UnderOpening(*sheet.shape, p, look);
    return d;
  });
  MoveSheets(file, g, side, [&](const eye::Shape &shape, const eye::Place &p, Vec3) {
    if (p.part == eye::kUpperLid && !horizontal && amount > 0) {
      const double drop = UpDownShift(shape, p.s, amount) * shape.Opening(p.s) * kGazeLidFollow;
      return Towards(shape, p, shape.MarginMoved(p, -drop, kClosingSpread, kClosingLashes));
    }
    if (p.part != eye::kOpening) return Vec3{};
    return Towards(shape, p, look(shape, p));
  });
  return file;
}

DeformationFile EyeSqueeze(const GenericHead &g, Side side, const std::string &name) {
  const eye::Shape &squeezed = g.eyes[side == Side::kLeft ? 0 : 1];
  DeformationFile file = FaceField(g, name, [&](Vec3 p) { return Gather(squeezed, p) * kTripled; });
  MoveSheets(file, g, side, [](const eye::Shape &shape, const eye::Place &p, Vec3 at) {
    if (p.part == eye::kOpening) return Vec3{};
    // The lids' margins close in, the lower one most; toward the outline
    // the lids follow the skin around them, the cover (behind the face) with
    // it.
    const double opening = shape.Opening(p.s);
    const double dm = p.part == eye::kLowerLid ? kSquintLower * opening : -kSquintUpper * opening;
    return (Towards(shape, p, shape.MarginMoved(p, dm)) + Gather(shape, at) * std::min(p.t, 1.0)) *
           kTripled;
  });
  return file;
}

DeformationFile LipPurse(const GenericHead &g, Side side, const std::string &name) {
  const MouthFrame mouth = MouthOf(g);
  return FaceField(g, name, [&](Vec3 p) {
    return (Gather(mouth, p, 1.0) + Press(mouth, p, 0.4)) * (SideWeight(side, p.x) * kTripled);
  });
}

DeformationFile Mouth(const GenericHead &g, const MouthShape &shape, const std::string &name) {
  const MouthFrame m = MouthOf(g);
  const Region &face = Face(g);
  const double upperRim = face.vertices[g.map[VSK_FP_UPPER_INNER_LIP]].y;
  const double lowerRim = face.vertices[g.map[VSK_FP_LOWER_INNER_LIP]].y;
  DeformationFile file = FaceField(g, name, [&](Vec3 p) {
    const double lips = m.Lips(p);
    const double above = SmoothStep(m.centre.y - 0.02, m.centre.y + 0.03, p.y);
    const double below = SmoothStep(m.centre.y + 0.02, m.centre.y - 0.03, p.y);
    const double across = m.Across(p);
    // The lips' rims: 1 on the inner lip, fading over the lip's height and
    // out past the corners.
    const double onMouth = 1.0 - SmoothStep(0.85, 1.15, std::abs(across));
    const double nearUpperRim = SmoothStep(0.16, 0.0, p.y - upperRim);
    const double nearLowerRim = SmoothStep(0.16, 0.0, lowerRim - p.y);
    const double upperEdge = above * onMouth * nearUpperRim;
    const double lowerEdge = below * onMouth * nearLowerRim;
    // The rims part into a ring: a profile flatter than a circle's, full
    // across most of the mouth and steep at the corners, so that a rounded
    // mouth, whose gathering makes the lips' own curve steeper, opens into
    // an O and not a V on a face whose lower lip already sags in the middle.
    // Each rim takes all of its part of the ring, the two sharing it only
    // toward the slit's ends, where they meet. Weighed from the middle of
    // the mouth instead, a rim would take less than the row beside it, and
    // the lower rim less in the middle than toward the corners, where it
    // lies a little lower: its middle would stand up into a crack.
    const double ring = std::sqrt(std::max(0.0, 1.0 - std::pow(across, 4)));
    const double upperRing = SmoothStep(lowerRim, upperRim, p.y);
    const double upperLift = upperRing * onMouth * nearUpperRim;
    const double lowerDrop = (1.0 - upperRing) * onMouth * nearLowerRim;
    // Spread lips: the corners go out along the cheek and a little up.
    // Rounded lips: the corners come in and down to the middle's height, so
    // that a mouth curved by a smile rounds into an O and not a point; a
    // tighter rounding brings them further in, and the ends of the slit
    // (not the lips between) further down: on a face whose photo grins, the
    // corners stand so high over the lower lip's middle that a narrow mouth
    // gathered from them still draws a V. The lower lip between the
    // corners takes none of that drop (but kEndDrop's, in a tight
    // rounding), or its sides would sink below its middle, which would stand
    // up as a crack. What comes in also comes forward (kRoundForward), or
    // the teeth would show through the skin gathered over them.
    const double mouth = m.Mouth(p), corner = std::min(1.0, across * across);
    Vec3 d = AlongFace(p, {0.10 * across * mouth, 0.02 * corner * mouth, 0.0}) * shape.width;
    d.z -= 0.02 * shape.width * std::abs(across) * lips;
    const double upToFull = (1.0 - below * onMouth) * std::min(1.0, shape.round);
    const double beyondFull = (1.0 - onMouth) * kCornerDeeper * std::max(0.0, shape.round - 1.0);
    const double cornerDrop = 0.08 * corner * mouth * (upToFull + beyondFull);
    d = d + Vec3{-kRoundGather * m.Gathered(p) * shape.round, -cornerDrop,
                 (0.10 * lips + kRoundForward * corner * mouth) * shape.round};
    d = d + Vec3{-kRoundGather * kRelaxIn * m.Gathered(p), -kRelaxDrop * corner * mouth,
                 kRoundForward * kRelaxIn * corner * mouth} *
                shape.relax;
    // The lower lip's rim rolls in behind the gathered lips. The renderer
    // pushes the inner mouth's fan back along the model's z, so on a turned
    // head the fan slides toward the near side; the gathering brings the far
    // half of the lower rim so close to the fan's edge that a sliver opens
    // between them, through which one sees the inside of the far jaw at the
    // face's outline, whose texels fade out. Rolled in, the rim slides along
    // with the fan. The corners stay: rolled in there, the near corner would
    // open beside the fan's end.
    const double middle = 1.0 - across * across, lowerRimCore = std::pow(lowerEdge, 3.0);
    d.z -= kRimRollIn * middle * lowerRimCore * shape.round;
    d = d + Vec3{0.0, ring * (0.045 * upperLift - 0.05 * lowerDrop), 0.0} * shape.round;
    // In a tight rounding the lower rim comes down toward the slit's ends
    // (kEndDrop).
    d.y -= kEndDrop * lowerDrop * SmoothStep(0.55, 0.95, std::abs(across)) *
           std::max(0.0, shape.round - 1.0);
    d = d + Vec3{0.0, kUpperLipLift * upperEdge, 0.01 * upperEdge} * shape.upperLip;
    d = d + Vec3{0.0, -kLowerLipDrop * lowerEdge, 0.01 * lowerEdge} * shape.lowerLip;
    d.y += kTuckLipLift * upperEdge * middle * shape.tuck;
    return d;
  });
  SpreadRows(file, g, shape.width);
  PressLips(file, g, shape.press);
  TuckLowerLip(file, g, shape.tuck);
  CloseRowsAsLipsPart(file, shape);
  ClenchRows(file, shape.clench);
  RowsApart(file, shape.apart);
  AddScaled(file, JawOpen(g, name), shape.jaw);
  PushTongue(file, g, shape.tongue);
  return file;
}

}  // namespace datagen::morph
