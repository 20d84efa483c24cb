// Linear muscles: skin pulled in x and y towards the muscle's skull end.
#pragma once

#include <cstdint>

#include "sculptlib/sculptlib.h"

namespace sculpt {

struct TLinearMuscle {
  TVector3f skeleton;  // S: where the muscle is fixed; the skin is pulled here
  TVector3f skin;      // K: where it enters the skin; S to K is the axis
  TVector3f nodeCCW;   // N1: its angle from the axis bounds the zone on its side
  TVector3f nodeCW;    // N2: likewise on the other side
  float outerArea;     // the zone reaches K + outerArea (K - S)
  float contraction;
  float effectiveAngle;  // angular fall-off factor
  const float *weights;  // per vertex index within its region, or null
  int32_t regionCount;
};

// The new position of P for a weighted contraction kc: P moves towards S in
// x and y by a factor that falls off with its angle theta from the axis
// S-K' (exp(-(theta / zone)^2 falloff)) and with its distance (a sine rising
// from S to the rest radius Rs and falling to 0 at the fall-off radius Rf).
// P itself beyond Rf or within 0.01 of S.
TVector3f DisplaceMuscleVertex(TVector3f P, TVector3f S, TVector3f Kf, float kc, float zone,
                               float Rf, float Rs, float falloff);

// Applies the muscle to regions 0 .. regionCount - 1 (at most the model's
// region count). Returns 0; SCULPT_ERR_BAD_HANDLE; SCULPT_ERR_ARGUMENT when
// K, N1 or N2 coincides with S.
int32_t ContractLinearMuscle(TModelHandle handle, const TLinearMuscle &muscle);

}  // namespace sculpt
