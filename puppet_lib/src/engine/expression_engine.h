// The muscle engine behind VSK_SetAvatarExpression, in the order it runs:
//
//   ApplyMorphMuscles         each record with a deformation file adds its
//                             positive or negative model as a morph;
//   IndexMusclesByName        name -> record, for the rules between muscles;
//   RunLinearMusclePasses     three passes of linear muscles, every muscle of
//                             a pass starting from the same vertices, damped
//                             around "Nose stop" (DampAroundNoseStop);
//   BlendFurrowsIntoTexture   the weighted furrow images into the texture.
//
// Amounts: A[i] is record i's amount (slider / 100), T the total amount, Fi
// the furrow intensity. Thresholds are compared in double, everything else
// is float arithmetic in the order written. Vertex lists are region 0 of the
// model.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "puppet_lib/puppet_lib.h"

namespace puppet {

// The records and amounts of one call; count is min(records, amounts).
struct TExpressionInput {
  const MuscleDefinition *records = nullptr;
  const float *amounts = nullptr;
  int32_t count = 0;
  float totalAmount = 0.0f;
  float furrowIntensity = 0.0f;
};

inline constexpr double kMorphThreshold = 1e-5;
inline constexpr double kContractionThreshold = 1e-5;
inline constexpr double kOuterAreaThreshold = 1e-4;
inline constexpr double kFurrowWeightThreshold = 1e-4;
inline constexpr int kLinearMusclePasses = 3;
inline constexpr float kContractionPerPass = 0.33333334f;
inline constexpr float kSmallestReach = 0.01f;
inline constexpr float kFrontalisLift = 0.25f;
inline constexpr float kNoseStopRadiusFactor = 3.0f;

// Adds the deformation model of every record i < count with a deformation
// file and |A[i]| > 1e-5 (the negative model for a negative amount, when
// named) at weight |A[i]| x T (x 3 for the orbicular muscles and the lid
// lifter); "Jaw open", eyelids and gaze ignore T. The head field weights the
// morph unless the record is a linear muscle.
void ApplyMorphMuscles(TModelHandle model, const TExpressionInput &input);

// Name -> index of the records below count; a later record of the same name
// wins.
std::map<std::string_view, int32_t> IndexMusclesByName(const TExpressionInput &input);

// The three passes of linear muscles over region 0 (n vertices, `base` as it
// was before any morph of the call). A record whose vertex indices lie
// outside region 0, or whose head field would be read past its end, takes no
// part.
void RunLinearMusclePasses(TModelHandle model, const TExpressionInput &input,
                           const std::vector<TVector3f> &base);

// Damps delta (x and z, never y) around the fixed end of every "Nose stop"
// record, in record order: delta[v] *= 1 - exp(-|after[v] - P|^2 / R^2) with
// P = after[fixed end] and R = 3 x outerArea. A record whose R is 0 or whose
// fixed end lies outside region 0 damps nothing.
void DampAroundNoseStop(const TExpressionInput &input, const std::vector<TVector3f> &after,
                        std::vector<TVector3f> &delta);

// Blends the furrow image of each record j < count at weight T x A[j] x
// contrastFurrows x Fi into the model's texture through VNR_PutFurrowMasks,
// only when some weight exceeds 1e-4. A furrow image whose size differs from
// the texture's is left out.
void BlendFurrowsIntoTexture(TModelHandle model, const TExpressionInput &input);

}  // namespace puppet
