#include "teeth_regions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace datagen::teeth {
namespace {

constexpr int kFrontCentre = 1 * kColumns + 7;  // middle row, middle column

// A strip's vertex 0 is its front centre: the grid's vertex 0 and the front
// centre trade numbers (the mapping is its own inverse).
int TradeFrontCentre(int vertex) {
  return vertex == 0 ? kFrontCentre : (vertex == kFrontCentre ? 0 : vertex);
}

const Vec3 kScale{0.95, 0.9, 0.5};
constexpr double kUpperRaise = 0.1, kLowerRaise = 0.25;
constexpr double kSmileDepth = 0.4, kSmileBack = 0.07;
// How far the lower teeth's edge stands above the lower inner lip, so that
// an open mouth shows it over the lip.
constexpr double kLowerShow = 0.035;
// Where the closed heads hold the rows. A face fitted from a closed-mouth
// photo keeps the teeth where its base head holds them while its lips move
// to the photo's, and the lips of most photographed faces, once the avatar is
// fitted to its frontal rendering, meet about kClosedLipLine below the
// neutral head's upper inner lip, whichever closed head the fit starts from
// (a smiling head's higher lips do not move them). The photo's lips
// rarely meet exactly: the fitted lips keep a slit of a pixel or two, and
// the inside shows through it. So the rows part around that line, the upper
// biting edge above it (kClosedUpperParting, with a resting lift that the
// lips' first parting takes off, and higher beside the middle, see
// kClosedEdgeLift) and the lower one further below
// (kClosedLowerParting), and the slit shows the mouth's dark inside, as the
// photo's own closed lips do; the upper teeth show as soon as the lips part
// (a lip raised or lowered, the jaw dropped a little); the opening jaw
// brings the rows back together (kJawDescent, kJawRise).
constexpr double kClosedLipLine = 0.06;
// How far the open heads' lower biting edge reaches up behind the upper one,
// and how far behind the upper front the lower front stands at least.
constexpr double kBiteOverlap = 0.02, kBiteDepth = 0.03;
// How far behind the lower inner lip the lower strip's front centre stands.
constexpr double kLowerLipClearance = 0.06;
// How far behind the upper inner lip the upper strip's front centre stands,
// in an open and in a closed head. Behind a closed head's slit it stands
// closer: turned, a row held further back slid its low middle under the
// slit where it runs higher beside the middle, and showed through it as a
// white speck.
constexpr double kUpperOpenLipClearance = 0.10, kUpperClosedLipClearance = 0.07;
// How much higher a closed head's upper gum runs toward the strip's ends
// (half of it in the middle).
constexpr double kClosedGumLift = 0.12;
// How much higher a closed head's upper biting edge runs beside the central
// incisors. Fitted to a photo's closed lips, the lips' line dips in the
// middle (the upper lip's tubercle) and lies up to about this much higher a
// little way out, where the fitted lips keep a slit: a level edge held
// clear of the middle would show through it.
constexpr double kClosedEdgeLift = 0.05;

// How far the biting edges of a row curve up from the middle to the
// strip's ends, in an arc that rises slowly over the incisors and more
// steeply past the canines. Seen through an open mouth, a level edge ran
// straight to the opening's sides and the row stopped there with square
// corners; curved, the row turns up and back into the dark of the mouth's
// corners, as a real row does. The open heads' rows curve so; a closed
// head's upper edge already rises beside the middle (kClosedEdgeLift), and
// more would only hide more of its crowns behind a small opening.
constexpr double kEdgeArc = 0.1;

// How a strip's rows lie between its bottom and its top: the middle row at
// `middle` of the way up (texture v alike), the top row raised by up to
// `sideLift` toward the strip's ends, the bottom row by `edgeLift` from the
// lateral incisors on (less over the central ones, not at the middle) and
// by up to `edgeArc` toward the strip's ends; the bottom row's texture v is
// `bottomV`.
struct Rows {
  double middle = 0.5;
  double sideLift = 0.0;
  double edgeLift = 0.0;
  double edgeArc = 0.0;
  double bottomV = 0.0;
};

// How far behind its front a row of teeth lies at x across, per square unit:
// the arch runs back along a parabola, as a dental arch does, its canines
// some 0.14 behind the incisors. A round arch lay nearly flat across the six
// front crowns, so a turned head showed them as one card; and the parabola,
// turning back less steeply than the round arch toward its ends, keeps its
// last, darkest molars in sight on the far side of a head turned up to 30
// degrees, where the round arch folded behind its brighter premolars and
// stopped the row there in a lit, upright edge.
constexpr double kArchDepth = 1.6;

// 0 at the arch's middle, 1 from the angle of the lateral incisors on.
double PastCentralIncisors(double a) {
  return std::min(1.0, (1.0 - std::cos(a)) / (1.0 - std::cos(Radians(20.0))));
}

// 0 at the arch's middle, 1 at the strip's ends.
double TowardEnds(double a) { return (1.0 - std::cos(a)) / (1.0 - std::cos(Radians(kArchEnd))); }

// An arch of half width w whose front centre of the given row band (top,
// bottom) is at (0, ., front z).
Region Arch(double w, double frontZ, double top, double bottom, Rows rows = {}) {
  Region strip;
  const double share[kRows] = {1.0, rows.middle, 0.0};
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const double a = Radians(-kArchEnd + kColumnDegrees * c);
      const double lift = r == 0 ? rows.sideLift * TowardEnds(a)
                                 : (r == kRows - 1 ? rows.edgeLift * PastCentralIncisors(a) +
                                                         rows.edgeArc * TowardEnds(a)
                                                   : 0.0);
      const double y = bottom + (top - bottom) * share[r] + lift;
      const double x = w * std::sin(a);
      strip.vertices.push_back({x, y, frontZ - kArchDepth * x * x});
      strip.uv.push_back({c / (kColumns - 1.0), r == kRows - 1 ? rows.bottomV : share[r]});
    }
  }
  for (int r = 0; r + 1 < kRows; ++r) {
    for (int c = 0; c + 1 < kColumns; ++c) {
      const int i = r * kColumns + c;
      strip.quads.push_back({i, i + kColumns, i + kColumns + 1, i + 1});
    }
  }
  // Vertex 0 is the front centre.
  std::swap(strip.vertices[0], strip.vertices[kFrontCentre]);
  std::swap(strip.uv[0], strip.uv[kFrontCentre]);
  for (Quad &q : strip.quads) {
    for (int32_t &i : q) i = TradeFrontCentre(i);
  }
  return strip;
}

// The upper strip's middle row runs along the crowns' gum margin. A closed
// head's strip runs higher, most toward its ends, where the lip of a smiling
// photo lies high and a muscle lifts it further (half the lift raises the
// whole band, the gum margin with it): the fit places a closed head's
// teeth where the head holds them, while an open head's teeth hang by the
// strip's height (see the header), which has to stay as it is.
Region DesignedUpper(const Region &face, int upperLip, Expression expression) {
  const Vec3 lip = face.vertices[upperLip];
  const double edge = lip.y - 0.01;
  const double top = edge + kUpperCrownHeight * kUpperGumStretch;
  const bool open = IsOpen(expression);
  const Rows rows{kUpperGumMargin / kUpperGumStretch, open ? 0.0 : kClosedGumLift,
                  open ? 0.0 : kClosedEdgeLift, open ? kEdgeArc : 0.0,
                  open ? kUpperEdgeFadeV : 0.0};
  const double back = open ? kUpperOpenLipClearance : kUpperClosedLipClearance;
  return Arch(0.52, lip.z - back, top + rows.sideLift * 0.5, edge, rows);
}

// The tongue behind a lower strip whose front centre lies at depth frontZ
// and whose biting edge is at height edgeY: domed across, its rounded tip
// just behind the incisors and a little below their edge, falling away
// toward the throat; at rest kTongueRestDrop lower.
void AddTongue(Region &strip, double frontZ, double edgeY) {
  const int first = int(strip.vertices.size());
  for (int r = 0; r < kTongueRows; ++r) {
    const double back = r / (kTongueRows - 1.0);
    const double halfWidth = 0.27 * (0.55 + 0.45 * std::sqrt(std::min(1.0, 3.0 * back + 0.1)));
    for (int c = 0; c < kTongueColumns; ++c) {
      const double across = 2.0 * c / (kTongueColumns - 1.0) - 1.0;
      const double x = halfWidth * across;
      const double y = edgeY - 0.02 - kTongueRestDrop - 0.07 * across * across +
                       0.06 * std::sin(M_PI * back) - 0.12 * back * back;
      const double z = frontZ - 0.07 - 0.08 * across * across * (1.0 - back) - 0.42 * back;
      strip.vertices.push_back({x, y, z});
      strip.uv.push_back({0.05 + 0.9 * (0.5 + 0.5 * across), kTongueTopV * (1.0 - back)});
    }
  }
  for (int r = 0; r + 1 < kTongueRows; ++r) {
    for (int c = 0; c + 1 < kTongueColumns; ++c) {
      const int i = first + r * kTongueColumns + c;
      strip.quads.push_back({i, i + 1, i + kTongueColumns + 1, i + kTongueColumns});
    }
  }
}

// An open head's lower edge follows the upper one's arc, so the closed
// bite holds along the whole row; a closed head's stays level, below the
// slit its fitted lips keep. The lower arch ends just inside the upper one:
// a narrower row ended well short of the upper row on a turned head's far
// side and left the socket's dark beside it.
Region DesignedLower(const Region &face, int lowerLip, Expression expression) {
  const Vec3 lip = face.vertices[lowerLip];
  // The lower strip's biting edge is its top row.
  const Rows rows{.middle = 0.5, .sideLift = IsOpen(expression) ? kEdgeArc : 0.0};
  const double frontZ = lip.z - kLowerLipClearance;
  const double edge = lip.y + kLowerShow;
  Region lower = Arch(0.50, frontZ, edge, edge - kLowerCrownHeight * kLowerGumStretch, rows);
  for (UV &t : lower.uv) t.v = kLowerTeethV + (1.0 - kLowerTeethV) * t.v;
  AddTongue(lower, frontZ, edge);
  return lower;
}

// Undoes the smile's push-back of one strip about its own vertex 0, whose
// pushed depth is z0.
void UnpushSmile(Region &strip) {
  const double z0 = strip.vertices[0].z;
  strip.vertices[0].z = z0 + kSmileBack;
  for (size_t i = 1; i < strip.vertices.size(); ++i) {
    double &z = strip.vertices[i].z;
    z = (z + kSmileDepth * z0 + kSmileBack) / (1.0 + kSmileDepth);
  }
}

void PushSmile(Region &strip) {
  for (Vec3 &v : strip.vertices) {
    const double z0 = strip.vertices[0].z;
    v.z = v.z - ((z0 - v.z) * kSmileDepth + kSmileBack);
  }
}

void ScaleAbout(Region &strip, Vec3 centre, Vec3 factor) {
  for (Vec3 &v : strip.vertices) v = (v - centre) * factor + centre;
}

void Raise(Region &strip, double dy) {
  for (Vec3 &v : strip.vertices) v.y += dy;
}

// Turns designed (final) strips into the base head's strips.
void Unadjust(Region &upper, Region &lower, Expression expression) {
  const Vec3 centre = upper.vertices[0];
  const Vec3 inverse{1.0 / kScale.x, 1.0 / kScale.y, 1.0 / kScale.z};
  ScaleAbout(lower, centre, inverse);
  ScaleAbout(upper, centre, inverse);
  if (IsSmile(expression)) {
    UnpushSmile(upper);
    UnpushSmile(lower);
  }
  Raise(upper, -kUpperRaise);
  Raise(lower, -kLowerRaise);
}

// The biting edges at the rows' middle: the upper strip's lowest point and
// the lower strip's top row in the middle column.
double UpperEdge(const Region &upper) {
  double edge = 10;
  for (const Vec3 &v : upper.vertices) edge = std::min(edge, v.y);
  return edge;
}
double LowerEdge(const Region &lower) { return lower.vertices[kColumns / 2].y; }

// The fit's open-mouth shift of both strips, from the upper strip as the
// rest of the adjustment left it.
double OpenShift(const Region &upper, const Region &face, Anchors anchors) {
  const double minY = UpperEdge(upper);
  double maxY = -10;
  for (const Vec3 &v : upper.vertices) maxY = std::max(maxY, v.y);
  const double a = face.vertices[anchors.lowerLip].y - minY;
  const double b = face.vertices[anchors.hang].y - (0.55 * maxY + 0.45 * minY);
  return std::max(a, b);
}

// Moves the lower strip back, the tongue coming along, until its front
// stands at least kBiteDepth behind the upper front. The lower row stands
// only as far back as the lower lip asks (kLowerLipClearance): seen turned,
// the two rows then shift nearly alike, where a lower row held further back
// slid out from under the upper one and stopped short of its end in a step.
void BiteBehind(const Region &upper, Region &lower) {
  const double dz = std::min(0.0, upper.vertices[0].z - kBiteDepth - lower.vertices[0].z);
  for (Vec3 &v : lower.vertices) v.z += dz;
}

// Puts the lower strip's biting edge kBiteOverlap above the upper strip's,
// the tongue coming along. The fit moves both strips alike, so the two rows
// stay in this bite in every fitted head, whatever the photo's lips.
void CloseBite(const Region &upper, Region &lower) {
  Raise(lower, UpperEdge(upper) + kBiteOverlap - LowerEdge(lower));
}

// Puts the upper strip's biting edge kClosedUpperParting above the line at
// height y and the lower strip's kClosedLowerParting below it, the tongue
// coming along.
void PartAroundLipLine(Region &upper, Region &lower, double y) {
  Raise(upper, y + kClosedUpperParting - UpperEdge(upper));
  Raise(lower, y - kClosedLowerParting - LowerEdge(lower));
}

// The fit's adjustment without its open-mouth shift.
void AdjustShape(Region &upper, Region &lower, Expression expression) {
  Raise(upper, kUpperRaise);
  Raise(lower, kLowerRaise);
  if (IsSmile(expression)) {
    PushSmile(upper);
    PushSmile(lower);
  }
  const Vec3 centre = upper.vertices[0];
  ScaleAbout(upper, centre, kScale);
  ScaleAbout(lower, centre, kScale);
}

// Appends the open heads' copy of a region's vertices; an open head's
// quads draw it instead of the first. The fit pushes a smiling head's strip
// back about its vertex 0 once that vertex has moved (see PushSmile), so the
// copy of vertex 0 stands further back by as much as lands it where vertex 0
// lands.
void AddOpenCopy(Region &region, Expression expression) {
  const int32_t copy = int32_t(region.vertices.size());
  region.vertices.insert(region.vertices.end(), region.vertices.begin(), region.vertices.end());
  region.uv.insert(region.uv.end(), region.uv.begin(), region.uv.end());
  if (IsSmile(expression))
    region.vertices[copy].z -= kSmileBack * kSmileDepth / (1.0 + kSmileDepth);
  if (!IsOpen(expression)) return;
  for (Quad &q : region.quads) {
    for (int32_t &i : q) i += copy;
  }
}

}  // namespace

bool InOpenCopy(int vertex, int copySize) { return vertex >= copySize; }

bool OnTongue(int vertex) { return vertex % kLowerCopy >= kStripVertices; }

static_assert(kUpperCopy % kStripVertices == 0 && kLowerCopy % kStripVertices == 0);

int StripRow(int vertex) { return TradeFrontCentre(vertex % kStripVertices) / kColumns; }

void Adjust(Region &upper, Region &lower, const Region &face, Anchors anchors,
            Expression expression) {
  AdjustShape(upper, lower, expression);
  if (!IsOpen(expression)) return;
  const double shift = OpenShift(upper, face, anchors);
  Raise(upper, shift);
  Raise(lower, shift);
}

Teeth BuildTeeth(const Region &face, const Region &neutralFace, Anchors anchors,
                 Expression expression) {
  Teeth teeth{DesignedUpper(face, anchors.upperLip, expression),
              DesignedLower(face, anchors.lowerLip, expression)};
  BiteBehind(teeth.upper, teeth.lower);
  if (IsOpen(expression)) {
    CloseBite(teeth.upper, teeth.lower);
  } else {
    PartAroundLipLine(teeth.upper, teeth.lower,
                      neutralFace.vertices[anchors.upperLip].y - kClosedLipLine);
  }
  Unadjust(teeth.upper, teeth.lower, expression);
  AddOpenCopy(teeth.upper, expression);
  AddOpenCopy(teeth.lower, expression);
  return teeth;
}

}  // namespace datagen::teeth
