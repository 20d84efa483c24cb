#include "morph_fields.h"

#include <algorithm>
#include <cmath>

#include <visagekit/feature_points.h>

#include "expressions.h"
#include "eye_regions.h"
#include "teeth_regions.h"

namespace datagen::morph {
namespace {

// The engine multiplies these three morphs by 3.
constexpr double kTripled = 1.0 / 3.0;
// The jaw of the open base head, scaled up to a full opening.
constexpr double kJawScale = 1.5;

const Region& Face(const GenericHead& g) { return g.heads[kCloseNeutral][kFace]; }
Vec3 FeatureAt(const GenericHead& g, int point) { return Face(g).vertices[g.map[point]]; }

DeformationFile Zero(const GenericHead& g, const std::string& name) {
  DeformationFile file;
  file.name = name;
  for (int r = 0; r < kRegionCount; ++r) {
    file.regions[r].assign(g.heads[kCloseNeutral][r].vertices.size(), Vec3{});
  }
  return file;
}

// A file that moves only the face: each vertex by field(its position).
template <typename Field>
DeformationFile FaceField(const GenericHead& g, const std::string& name, Field field) {
  DeformationFile file = Zero(g, name);
  const Region& face = Face(g);
  for (size_t i = 0; i < face.vertices.size(); ++i) file.regions[kFace][i] = field(face.vertices[i]);
  return file;
}

void AddScaled(DeformationFile& to, const DeformationFile& from, double k) {
  for (int r = 0; r < kRegionCount; ++r) {
    for (size_t i = 0; i < to.regions[r].size(); ++i) to.regions[r][i] = to.regions[r][i] + from.regions[r][i] * k;
  }
}

// The eye on a side: its eyeball centre and half extents, and the eye's
// opening in the face (a little wider than the eyeball's front).
struct Eye {
  Vec3 centre;
  Vec3 radii;
  double openX, openY;
  // Front of the eyeball at (x, y), or -infinity outside it.
  double FrontZ(double x, double y) const {
    const double u = (x - centre.x) / radii.x, v = (y - centre.y) / radii.y;
    const double q = 1.0 - u * u - v * v;
    return q <= 0 ? -INFINITY : centre.z + radii.z * std::sqrt(q);
  }
  // 0 at the eye's centre, 1 on the rim of the opening.
  double Reach(Vec3 p) const { return std::hypot((p.x - centre.x) / openX, (p.y - centre.y) / openY); }
};

Eye EyeOn(Side side) {
  const Vec3 c = eye::kEyeCentre[side == Side::kLeft ? 0 : 1];
  return {c, eye::kRadii, eye::kRadii.x * 1.1, eye::kRadii.x * 0.6};
}

std::vector<Side> SidesOf(Side side) {
  return side == Side::kMiddle ? std::vector<Side>{Side::kLeft, Side::kRight} : std::vector<Side>{side};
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
  double Across(Vec3 p) const { return std::clamp((p.x - centre.x) / halfWidth, -1.2, 1.2); }
};

MouthFrame MouthOf(const GenericHead& g) {
  const Vec3 upper = FeatureAt(g, VSK_FP_UPPER_INNER_LIP), lower = FeatureAt(g, VSK_FP_LOWER_INNER_LIP);
  const Vec3 left = FeatureAt(g, VSK_FP_LEFT_MOUTH_CORNER), right = FeatureAt(g, VSK_FP_RIGHT_MOUTH_CORNER);
  return {(upper + lower) * 0.5, 0.5 * (right.x - left.x)};
}

// Lips gather toward the middle and push forward, weighted per vertex.
Vec3 Gather(const MouthFrame& m, Vec3 p, double amount) {
  return {-0.22 * amount * m.Across(p) * m.Around(p), 0.0, 0.10 * amount * m.Lips(p)};
}

// Lips press together and roll in a little: each closes toward the lip line.
Vec3 Press(const MouthFrame& m, Vec3 p, double amount) {
  const double lips = m.Lips(p);
  return Vec3{0.0, -0.3 * (p.y - m.centre.y) * lips, -0.03 * lips} * amount;
}

}  // namespace

DeformationFile JawOpen(const GenericHead& g, const std::string& name) {
  DeformationFile file = Zero(g, name);
  const Region& closed = Face(g);
  const Region& open = g.heads[kOpenNeutral][kFace];
  for (size_t i = 0; i < closed.vertices.size(); ++i) {
    file.regions[kFace][i] = (open.vertices[i] - closed.vertices[i]) * kJawScale;
  }
  // The lower teeth turn with the jaw, from where a fitted head holds them.
  const Head& head = g.heads[kCloseNeutral];
  Region upper = head[kUpperTeeth], lower = head[kLowerTeeth];
  teeth::Adjust(upper, lower, head[kFace], kTeethAnchors, kCloseNeutral);
  for (size_t i = 0; i < lower.vertices.size(); ++i) {
    file.regions[kLowerTeeth][i] = (TurnJaw(lower.vertices[i], 1.0) - lower.vertices[i]) * kJawScale;
  }
  return file;
}

DeformationFile EyelidClose(const GenericHead& g, Side side, const std::string& name) {
  const Eye eye = EyeOn(side);
  const double closeLine = eye.centre.y - 0.05;
  return FaceField(g, name, [&](Vec3 p) {
    const double m = p.z < 0 ? 0.0 : 1.0 - SmoothStep(0.75, 1.15, eye.Reach(p));
    if (m <= 0) return Vec3{};
    const double dy = m * (closeLine - p.y) * (p.y > closeLine ? 0.55 : 0.25);
    // Wherever the lid ends up over the eyeball, it lies just in front of it.
    const double cover = eye.FrontZ(p.x, p.y + dy) + 0.03;
    return Vec3{0.0, dy, std::isfinite(cover) ? std::max(0.0, cover - p.z) : 0.0};
  });
}

DeformationFile LidLift(const GenericHead& g, const std::string& name) {
  return FaceField(g, name, [&](Vec3 p) {
    Vec3 d;
    for (const Side side : {Side::kLeft, Side::kRight}) {
      const Eye eye = EyeOn(side);
      const double m = p.z < 0 ? 0.0
                               : (1.0 - SmoothStep(0.75, 1.15, eye.Reach(p))) *
                                     SmoothStep(eye.centre.y, eye.centre.y + 0.05, p.y);
      d = d + Vec3{0.0, 0.06 * m, -0.02 * m} * kTripled;
    }
    return d;
  });
}

DeformationFile EyeTurn(const GenericHead& g, Side side, bool horizontal, double degrees,
                        const std::string& name) {
  DeformationFile file = Zero(g, name);
  const double a = Radians(degrees), c = std::cos(a), s = std::sin(a);
  for (const Side eyeSide : SidesOf(side)) {
    const int region = eyeSide == Side::kLeft ? kEye1 : kEye2;
    const Vec3 centre = EyeOn(eyeSide).centre;
    const Region& eyeball = g.heads[kCloseNeutral][region];
    for (size_t i = 0; i < eyeball.vertices.size(); ++i) {
      const Vec3 d = eyeball.vertices[i] - centre;
      const Vec3 turned = horizontal ? Vec3{d.x * c + d.z * s, d.y, -d.x * s + d.z * c}
                                     : Vec3{d.x, d.y * c - d.z * s, d.y * s + d.z * c};
      file.regions[region][i] = turned - d;
    }
  }
  return file;
}

DeformationFile EyeSqueeze(const GenericHead& g, Side side, const std::string& name) {
  const Eye eye = EyeOn(side);
  return FaceField(g, name, [&](Vec3 p) {
    const double ring = p.z < 0 ? 0.0 : 1.0 - SmoothStep(1.0, 2.0, eye.Reach(p));
    const Vec3 toEye{eye.centre.x - p.x, eye.centre.y - p.y, 0.0};
    const double cheek = p.y < eye.centre.y ? 0.04 : 0.0;
    return (toEye * 0.18 + Vec3{0.0, cheek, 0.0}) * (ring * kTripled);
  });
}

DeformationFile LipPurse(const GenericHead& g, Side side, const std::string& name) {
  const MouthFrame mouth = MouthOf(g);
  return FaceField(g, name, [&](Vec3 p) {
    return (Gather(mouth, p, 1.0) + Press(mouth, p, 0.4)) * (SideWeight(side, p.x) * kTripled);
  });
}

DeformationFile Mouth(const GenericHead& g, const MouthShape& shape, const std::string& name) {
  const MouthFrame m = MouthOf(g);
  const Region& face = Face(g);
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
    const double upperEdge = above * onMouth * SmoothStep(0.16, 0.0, p.y - upperRim);
    const double lowerEdge = below * onMouth * SmoothStep(0.16, 0.0, lowerRim - p.y);
    const double middle = 1.0 - across * across;
    Vec3 d{0.10 * shape.width * across * m.Around(p), 0.0, -0.02 * shape.width * std::abs(across) * lips};
    d = d + Gather(m, p, shape.round);
    d = d + Vec3{0.0, 0.035 * middle * (upperEdge - lowerEdge), 0.0} * shape.round;
    d = d + Vec3{0.0, 0.05 * upperEdge, 0.01 * upperEdge} * shape.upperLip;
    d = d + Vec3{0.0, -0.045 * lowerEdge, 0.01 * lowerEdge} * shape.lowerLip;
    d = d + Vec3{0.0, 0.075 * lowerEdge, -0.11 * lowerEdge} * shape.tuck;
    d = d + Vec3{0.0, -0.06 * upperEdge + 0.09 * lowerEdge, -0.03 * lips} * shape.press;
    return d;
  });
  AddScaled(file, JawOpen(g, name), shape.jaw);
  // The tongue's tip: its front rows slide forward over the lower teeth.
  std::vector<Vec3>& lower = file.regions[kLowerTeeth];
  for (size_t i = teeth::kStripVertices; i < lower.size(); ++i) {
    const int row = int(i - teeth::kStripVertices) / teeth::kTongueColumns;
    const double front = 1.0 - row / (teeth::kTongueRows - 1.0);
    lower[i] = lower[i] + Vec3{0.0, 0.03 * front, 0.17 * front * front} * shape.tongue;
  }
  return file;
}

}  // namespace datagen::morph
