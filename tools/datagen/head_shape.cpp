#include "head_shape.h"

#include <algorithm>

namespace datagen {
namespace {

// Distance bound of an axis-aligned ellipsoid (exact on the surface, good
// enough nearby for blending).
double Ellipsoid(Vec3 p, Vec3 centre, Vec3 radii) {
  const Vec3 q = p - centre;
  const double k0 = Length(q / radii);
  const double k1 = Length(q / (radii * radii));
  if (k1 == 0) return -std::min({radii.x, radii.y, radii.z});
  return k0 * (k0 - 1.0) / k1;
}

// Capsule between a and b whose radius runs linearly from ra to rb.
double Capsule(Vec3 p, Vec3 a, Vec3 b, double ra, double rb) {
  const Vec3 ab = b - a;
  const double t = Clamp01(Dot(p - a, ab) / Dot(ab, ab));
  return Length(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

// Polynomial smooth minimum: the union of two solids with a fillet of size k.
double Blend(double a, double b, double k) {
  const double h = Clamp01(0.5 + 0.5 * (b - a) / k);
  return b + (a - b) * h - k * h * (1.0 - h);
}

// Smooth subtraction of solid b from solid a.
double Carve(double a, double b, double k) { return -Blend(-a, b, k); }

double Mirrored(Vec3 p, double (*part)(Vec3)) { return std::min(part(p), part({-p.x, p.y, p.z})); }

double LeftCheekbone(Vec3 p) { return Ellipsoid(p, {-0.72, -0.06, -0.15}, {0.45, 0.30, 0.45}); }
double LeftEar(Vec3 p) { return Ellipsoid(p, {-1.33, 0.10, -1.25}, {0.12, 0.36, 0.24}); }
double LeftNoseWing(Vec3 p) { return Ellipsoid(p, {-0.19, -0.32, 0.62}, {0.12, 0.10, 0.12}); }
double LeftSocket(Vec3 p) { return Ellipsoid(p, {-0.575, 0.41, 0.48}, {0.32, 0.15, 0.30}); }

}  // namespace

Vec3 HeadCentre() { return {0.0, -0.15, -1.0}; }

double HeadDistance(Vec3 p) {
  double d = Ellipsoid(p, {0, 0.50, -1.25}, {1.40, 1.75, 1.78});            // skull
  d = Blend(d, Ellipsoid(p, {0, -0.55, -0.58}, {1.20, 1.12, 1.08}), 0.25);  // face
  d = Blend(d, Ellipsoid(p, {0, -1.05, -0.55}, {0.95, 0.62, 0.90}), 0.20);  // jaw
  d = Blend(d, Ellipsoid(p, {0, -1.38, 0.02}, {0.42, 0.28, 0.36}), 0.15);   // chin
  d = Blend(d, Mirrored(p, LeftCheekbone), 0.18);
  d = Blend(d, Ellipsoid(p, {0, 0.74, -0.25}, {1.02, 0.15, 0.82}), 0.15);  // brow ridge
  d = Blend(d, Ellipsoid(p, {0, -0.60, 0.18}, {0.55, 0.30, 0.40}), 0.15);  // muzzle
  d = Blend(d, Mirrored(p, LeftEar), 0.14);
  d = Blend(d, Capsule(p, {0, -1.1, -1.05}, {0, -3.2, -1.15}, 0.66, 0.70), 0.25);  // neck
  d = Carve(d, Mirrored(p, LeftSocket), 0.12);
  // Nose: a body rising from the face, a bridge that widens toward the tip,
  // the tip, the wings. The tip blends in broadly: the face grid's rays run
  // nearly along its underside, and a tip that stood out sharply would be
  // met by the middle columns only, the next columns falling onto the wings
  // behind it, with a wall of quads between them that a turned head shows,
  // smeared with the nostrils' dark texels, in steps. For the same reason
  // the tip sits a little high and its underside (the columella and the
  // nostrils' floor) slopes down to the lip across the rays rather than
  // along them, so that three rows share it instead of one long quad; it
  // ends short of the nose's base, whose feature vertex (and so the pose
  // fit of every face) it leaves in place.
  d = Blend(d, Capsule(p, {0, 0.30, 0.30}, {0, -0.20, 0.64}, 0.10, 0.17), 0.08);
  d = Blend(d, Capsule(p, {0, 0.40, 0.50}, {0, -0.17, 0.86}, 0.06, 0.11), 0.08);
  d = Blend(d, Ellipsoid(p, {0, -0.22, 0.86}, {0.14, 0.13, 0.13}), 0.12);
  d = Blend(d, Capsule(p, {0, -0.35, 0.58}, {0, -0.30, 0.82}, 0.06, 0.06), 0.08);
  d = Blend(d, Mirrored(p, LeftNoseWing), 0.07);
  // Lips, and the line where they meet.
  d = Blend(d, Ellipsoid(p, {0, -0.72, 0.46}, {0.44, 0.12, 0.22}), 0.08);
  d = Blend(d, Ellipsoid(p, {0, -0.93, 0.43}, {0.38, 0.12, 0.22}), 0.08);
  d = Carve(d, Ellipsoid(p, {0, -0.82, 0.74}, {0.46, 0.022, 0.22}), 0.025);
  return d;
}

Vec3 CastFromCentre(Vec3 dir) {
  const Vec3 c = HeadCentre();
  // March outward until the first exit, then bisect.
  double inside = 0, step = 0.01, t = step;
  while (HeadDistance(c + dir * t) < 0) {
    inside = t;
    t += step;
  }
  double outside = t;
  for (int i = 0; i < 40; ++i) {
    const double mid = 0.5 * (inside + outside);
    (HeadDistance(c + dir * mid) < 0 ? inside : outside) = mid;
  }
  return c + dir * outside;
}

Vec3 HeadNormal(Vec3 p) {
  const double e = 1e-4;
  const Vec3 g{HeadDistance(p + Vec3{e, 0, 0}) - HeadDistance(p - Vec3{e, 0, 0}),
               HeadDistance(p + Vec3{0, e, 0}) - HeadDistance(p - Vec3{0, e, 0}),
               HeadDistance(p + Vec3{0, 0, e}) - HeadDistance(p - Vec3{0, 0, e})};
  return Normalised(g);
}

}  // namespace datagen
