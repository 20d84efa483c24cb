/*
 * Pulls model vertices towards a linear muscle's fixed end S, in x and y only.
 * ContractLinearMuscle works out the muscle's geometry once: the axis S-K, the angles of nodes N1
 * and N2 from that axis, the extended point K' = K + outerArea (K - S), the rest radius |SK|, the
 * fall-off radius |SK'| and the angle phi12 between the nodes around the axis. Then, for each
 * weighted vertex within reach, it finds the vertex's angle around the axis from N1, gets its zone
 * angle from ZoneAngle and moves it with DisplaceMuscleVertex. Vertices are changed in place in
 * the model.
 */
#include "deform/muscle.h"

#include <algorithm>
#include <cmath>

#include "export_guard.h"
#include "state.h"

namespace sculpt {

namespace {

constexpr float kTwoPi = 6.2831852f;

TVector3f Sub(TVector3f a, TVector3f b) { return TVector3f{a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(TVector3f a, TVector3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(TVector3f a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// acos is defined only on -1..1, and rounding in the dot-over-lengths ratios can step just outside
// that range and produce NaN.
float ClampUnit(float c) { return c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c); }

// The part of `a` (of length lenA) across the axis `axis` (of length
// lenAxis), taken with the cosine `cosine`, as a unit vector; (0, 0, 0) when
// nothing is left across the axis.
TVector3f AcrossAxis(TVector3f a, float lenA, float cosine, TVector3f axis, float lenAxis) {
  // Subtracts a's component along the axis (its length times the cosine, along the unit axis),
  // leaving the part perpendicular to it.
  const TVector3f p{a.x - lenA * axis.x * cosine / lenAxis, a.y - lenA * axis.y * cosine / lenAxis,
                    a.z - lenA * axis.z * cosine / lenAxis};
  const float len = Length(p);
  // The zero vector dots to 0 with any unit vector, so a direction lying along the axis reads as
  // π/2 around it.
  if (len == 0.0f) return TVector3f{0, 0, 0};
  return TVector3f{p.x / len, p.y / len, p.z / len};
}

// The zone angle at a vertex whose direction around the axis is phiP from
// node N1's, interpolated between the nodes' angles.
float ZoneAngle(float phi12, float phiP, float angle1, float angle2) {
  // The later tests override the earlier ones. Below phi12 the zone runs linearly from angle1 at 0
  // to angle2 at phi12; from phi12 up to 2π − phi12 it is angle2. Example: phi12 = 1, angle1 =
  // 0.2, angle2 = 0.6 and phiP = 0.5 give 0.4.
  float zone = 0.0f;
  if (phi12 > phiP) zone = (angle2 - angle1) * (phiP / phi12) + angle1;
  const double far = static_cast<double>(kTwoPi) - phi12;
  if (phiP >= phi12 && far >= phiP) zone = angle2;
  if (phiP > far) {
    zone = static_cast<float>(angle1 - ((static_cast<double>(kTwoPi) - phiP) / phi12) *
                                           (static_cast<double>(angle2) - angle1));
  }
  return zone;
}

}  // namespace

TVector3f DisplaceMuscleVertex(TVector3f P, TVector3f S, TVector3f Kf, float kc, float zone,
                               float Rf, float Rs, float falloff) {
  const float dist = Length(Sub(S, P));
  if (Rf < dist || dist <= 0.01f) return P;
  const TVector3f sp = Sub(P, S), sk = Sub(Kf, S);
  // theta is the angle at S between the vertex and K', so vertices along the extended axis get the
  // strongest pull.
  const float theta = std::acos(ClampUnit(Dot(sk, sp) / (Length(sk) * Length(sp))));
  const float ratioOfZone = theta / zone;
  const float ang = std::exp(-(ratioOfZone * ratioOfZone * falloff));
  // ratio is 0 at S, rises to 1 at Rs and falls back to 0 at Rf, and rad grows with it. Example:
  // with Rs = 2 and Rf = 4, both dist = 1 and dist = 3 give ratio 0.5.
  const float ratio = Rs > dist ? dist / Rs : (Rf - dist) / (Rf - Rs);
  const float rad = static_cast<float>(std::sin(static_cast<double>(ratio) * 1.5707963));
  const float f = ang * kc * rad / dist;
  // A zone angle of 0, or a vertex on the rest radius when the zone ends
  // there, has no defined pull: the vertex stays.
  if (!std::isfinite(f)) return P;
  // f is the fraction of S→P removed, so P slides along that line towards S while z stays
  // unchanged. Example: f = 0.25 and P − S = (4, 0) move P by 1 towards S.
  return TVector3f{P.x - f * sp.x, P.y - f * sp.y, P.z};
}

int32_t ContractLinearMuscle(TModelHandle handle, const TLinearMuscle &m) {
  TModel *model = FindModel(handle);
  if (model == nullptr) return SCULPT_ERR_BAD_HANDLE;
  const TVector3f S = m.skeleton;
  const TVector3f sn1 = Sub(m.nodeCCW, S), sk = Sub(m.skin, S), sn2 = Sub(m.nodeCW, S);
  const float lenSN1 = Length(sn1), lenSK = Length(sk), lenSN2 = Length(sn2);
  // A zero-length arm would divide by zero in the cosines below.
  if (lenSN1 == 0.0f || lenSN2 == 0.0f || lenSK == 0.0f) return SCULPT_ERR_ARGUMENT;
  const float cos1 = ClampUnit(Dot(sn1, sk) / (lenSN1 * lenSK));
  const float cos2 = ClampUnit(Dot(sn2, sk) / (lenSK * lenSN2));
  const float angle1 = std::acos(cos1), angle2 = std::acos(cos2);
  const TVector3f Kf{m.skin.x + m.outerArea * sk.x, m.skin.y + m.outerArea * sk.y,
                     m.skin.z + m.outerArea * sk.z};
  // Rf = (1 + outerArea) · Rs; for example, |SK| = 2 with outerArea 0.5 gives Rf = 3.
  const float Rs = Length(Sub(S, m.skin)), Rf = Length(Sub(S, Kf));
  const TVector3f u1 = AcrossAxis(sn1, lenSN1, cos1, sk, lenSK);
  const TVector3f u2 = AcrossAxis(sn2, lenSN2, cos2, sk, lenSK);
  const float phi12 = std::acos(ClampUnit(Dot(u2, u1)));

  // A negative regionCount applies to no region, and a count above the model's region count is cut
  // down to it.
  const size_t regions = std::min<size_t>(std::max(m.regionCount, 0), model->regions.size());
  for (size_t r = 0; r < regions; ++r) {
    std::vector<TVector3f> &vertices = model->regions[r].vertices;
    for (size_t i = 0; i < vertices.size(); ++i) {
      // The same weight array is indexed by vertex index in every region, so it needs as many
      // entries as the largest region processed; a weight of zero skips the vertex.
      const float k = m.weights != nullptr ? m.weights[i] : 1.0f;
      if (m.weights != nullptr && k == 0.0f) continue;
      TVector3f &P = vertices[i];
      if (std::fabs(static_cast<double>(S.x) - P.x) < 1e-10 &&
          std::fabs(static_cast<double>(S.y) - P.y) < 1e-10 &&
          std::fabs(static_cast<double>(S.z) - P.z) < 1e-10) {
        continue;
      }
      const float kc = k * m.contraction;
      // A non-positive weighted contraction, including any negative contraction or weight, leaves
      // the vertex where it is.
      if (static_cast<double>(kc) < 1e-10) continue;
      // Vertices out of reach stay whatever their zone; most of the face is.
      const float dist = Length(Sub(S, P));
      if (Rf < dist || dist <= 0.01f) continue;
      const TVector3f sp = Sub(P, S);
      const TVector3f uP = AcrossAxis(sp, Length(sp), cos1, sk, lenSK);
      const float phiP = std::acos(ClampUnit(Dot(uP, u1)));
      const float zone = ZoneAngle(phi12, phiP, angle1, angle2);
      // The geometry stays fixed during the loop, so moving one vertex never changes how another
      // is moved.
      P = DisplaceMuscleVertex(P, S, Kf, kc, zone, Rf, Rs, m.effectiveAngle);
    }
  }
  return SCULPT_OK;
}

}  // namespace sculpt

using namespace sculpt;

extern "C" {

SCULPT_API int32_t VSK_LinearMuscleContraction(TModelHandle model, const TVector3f *skeleton,
                                               const TVector3f *skin, const TVector3f *nodeCCW,
                                               const TVector3f *nodeCW, float outerArea,
                                               float contraction, float effectiveAngle,
                                               const float *weights, int32_t regionCount) {
  // All four points are required, but `weights` may be null, which gives every vertex weight 1.
  return Guarded([&] {
    if (skeleton == nullptr || skin == nullptr || nodeCCW == nullptr || nodeCW == nullptr) {
      return SCULPT_ERR_ARGUMENT;
    }
    const TLinearMuscle muscle{*skeleton,   *skin,          *nodeCCW, *nodeCW,    outerArea,
                               contraction, effectiveAngle, weights,  regionCount};
    return ContractLinearMuscle(model, muscle);
  });
}
}
