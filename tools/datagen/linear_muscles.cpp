#include "linear_muscles.h"

#include <algorithm>
#include <cmath>

#include <visagekit/feature_points.h>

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

struct Placement {
  const char* left;   // the left muscle's name (the middle one's for a single muscle)
  const char* right;  // the right muscle's name, nullptr for a single middle muscle
  Anchor skeleton, skin;
  double spread;          // distance of each side node from the skin end, across the muscle
  double effectiveAngle;  // angular fall-off
  double outerArea;       // reach beyond the skin end, in muscle lengths
  double gain;            // head-field weight: about the share of the length the skin end travels
};

// Origins on the skull and insertions in the skin of an average face.
constexpr Anchor kCorner = Point(VSK_FP_LEFT_MOUTH_CORNER);
const Placement kPlacements[] = {
    // Lateral and medial frontalis: the outer and inner brow rise.
    {"Frontalis LL", "Frontalis RR", Place(-0.80, 1.40), Point(VSK_FP_LEFT_BROW_2), 0.22, 1.0, 0.4, 0.3},
    {"Frontalis L", "Frontalis R", Place(-0.30, 1.45), Point(VSK_FP_LEFT_BROW_4), 0.22, 1.0, 0.4, 0.3},
    // From the inner end of the brow ridge: the brow goes in and down.
    {"Corrugator L", "Corrugator R", Place(-0.12, 0.60), Point(VSK_FP_LEFT_BROW_MIDDLE), 0.12, 1.0, 0.25, 0.35},
    {"Depressor sc L", "Depressor sc R", Place(-0.20, 0.38), Point(VSK_FP_LEFT_BROW_INNER), 0.10, 1.0, 0.3, 0.3},
    // From the nose bridge: the skin between the brows comes down.
    {"Procerus", nullptr, Place(0.0, 0.12), Place(0.0, 0.72), 0.30, 1.0, 0.35, 0.35},
    // From beside the nose root and below the eye: the nose wing and the upper lip rise.
    {"Levator lab sup a.n L", "Levator lab sup a.n R", Place(-0.20, 0.30), Point(VSK_FP_LEFT_NOSE_WING), 0.12, 1.0, 0.5, 0.3},
    {"Levator lab sup L", "Levator lab sup R", Place(-0.50, 0.18), Place(-0.24, -0.68), 0.15, 1.0, 0.25, 0.3},
    // The cheekbone's muscles: the corner (major) and the upper lip (minor) go up and out.
    {"Zygomatic maj L", "Zygomatic maj R", Place(-1.00, 0.00), kCorner, 0.18, 1.0, 0.35, 0.25},
    {"Zygomatic min L", "Zygomatic min R", Place(-0.72, 0.12), Place(-0.30, -0.70), 0.14, 1.0, 0.3, 0.25},
    // The rest of the muscles at the mouth corner: up, out, down and out, back.
    {"Levator a.oris L", "Levator a.oris R", Place(-0.40, -0.28), kCorner, 0.14, 1.0, 0.3, 0.3},
    {"Risorius L", "Risorius R", Place(-1.15, -0.78), kCorner, 0.16, 1.0, 0.3, 0.25},
    {"Depressor a.oris L", "Depressor a.oris R", Place(-0.70, -1.35), kCorner, 0.16, 1.0, 0.3, 0.25},
    {"Buccinator L", "Buccinator R", Place(-0.85, -0.80), kCorner, 0.12, 1.0, 0.3, 0.25},
    // Below the mouth: the lower lip comes down; the chin skin rises.
    {"Depressor lab inf L", "Depressor lab inf R", Place(-0.35, -1.38), Point(VSK_FP_LEFT_LOWER_LIP), 0.14, 1.0, 0.3, 0.3},
    {"Mentalis L", "Mentalis R", Place(-0.12, -1.12), Place(-0.14, -1.48), 0.14, 1.0, 0.3, 0.3},
    // From the neck: the lower face is drawn down.
    {"Platysma L", "Platysma R", Place(-0.55, -2.10), Place(-0.55, -1.15), 0.30, 1.0, 0.3, 0.2},
};

const Region& Face(const GenericHead& g) { return g.heads[kCloseNeutral][kFace]; }

int VertexAt(const GenericHead& g, Anchor a, Side side) {
  if (a.point >= 0) return g.map[side == Side::kRight ? VSK_MIRROR_POINT[a.point] : a.point];
  return NearestFacingVertex(Face(g), side == Side::kRight ? -a.x : a.x, a.y, true);
}

HeadField Weights(const GenericHead& g, Side side, Vec3 skeleton, Vec3 skin, double outerArea,
                  double gain, const std::string& name) {
  HeadField field{name, {}};
  const double reach = (1.0 + outerArea) * Length(skin - skeleton);
  const Region& face = Face(g);
  for (size_t i = 0; i < face.vertices.size(); ++i) {
    const Vec3 v = face.vertices[i];
    if (v.z < -0.6 || Length(v - skeleton) > reach) continue;
    const double w = gain * SideWeight(side, v.x) * std::min(eye::Exposure(g.eyes[0], v), eye::Exposure(g.eyes[1], v));
    if (w > 1e-4) field.weights.push_back({int(i), w});
  }
  return field;
}

}  // namespace

std::optional<Muscle> Place(const GenericHead& g, const std::string& name, const std::string& headFieldName) {
  for (const Placement& p : kPlacements) {
    Side side;
    if (name == p.left) side = p.right != nullptr ? Side::kLeft : Side::kMiddle;
    else if (p.right != nullptr && name == p.right) side = Side::kRight;
    else continue;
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
    const Vec3 pulledTo = name.find("Frontalis") != std::string::npos ? s + Vec3{0.0, 0.25, 0.0} : s;
    return Muscle{r, Weights(g, side, pulledTo, k, p.outerArea, p.gain, headFieldName)};
  }
  return std::nullopt;
}

MuscleRecord NoseStop(const GenericHead& g) {
  MuscleRecord r;
  r.name = "Nose stop";
  r.skeleton = g.map[VSK_FP_NOSE_TIP];
  r.outerArea = 0.1;
  return r;
}

}  // namespace datagen::linear
