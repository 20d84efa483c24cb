#include <cmath>

#include "engine/expression_engine.h"
#include "engine/muscle_rules.h"
#include "sculptlib/sculptlib.h"

namespace puppet {

void ApplyMorphMuscles(TModelHandle model, const TExpressionInput &input) {
  for (int32_t i = 0; i < input.count; ++i) {
    const MuscleDefinition &record = input.records[i];
    if (!HasText(record.fnameDeformation)) continue;
    const float amount = input.amounts[i];

    // 1. The model for the amount's sign; small amounts morph nothing.
    TModelHandle morph = -1;
    if (static_cast<double>(amount) > kMorphThreshold) {
      morph = record.deformation;
    } else if (static_cast<double>(amount) < -kMorphThreshold &&
               HasText(record.fnameDeformationNegative)) {
      morph = record.deformationNegative;
    } else {
      continue;
    }
    // A record of a caller's own making may name a file it never loaded.
    if (morph < 0) continue;

    // 2. and 3. The weight.
    float weight = std::fabs(amount);
    if (!IgnoresTotalAmount(record)) weight = weight * input.totalAmount;
    if (MorphsTripled(record)) weight = weight * 3.0f;

    // 4. A linear muscle's head field weights its contraction, not its morph.
    if (HasText(record.fnameHeadField) && !IsLinearMuscle(record)) {
      VSK_ApplyMorphHField(model, morph, weight, record.headField);
    } else {
      VSK_ApplyMorph(model, morph, weight);
    }
  }
}

}  // namespace puppet
