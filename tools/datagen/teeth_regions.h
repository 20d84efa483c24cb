// The upper and lower teeth: arched strips of 15 columns and 3 rows behind
// the lips, vertex 0 at the front centre of each strip (middle row).
//
// The fit moves and scales the teeth of the base head it starts from (up by
// 0.1 and 0.25, scaled by (0.95, 0.9, 0.5) about the upper teeth's vertex 0,
// and for a smile pushed back by 0.07 plus 0.4 of their depth behind vertex
// 0). The base heads therefore hold the teeth where that adjustment undoes
// exactly, so that a fitted head shows them in their designed place: upper
// teeth ending at the upper inner lip, lower teeth at the lower inner lip.
#pragma once

#include "mesh.h"

namespace datagen::teeth {

inline constexpr int kColumns = 15;
inline constexpr int kRows = 3;

struct Teeth {
  Region upper;
  Region lower;
};

// The teeth regions of a base head, given its face region, the indices of
// the middle upper and lower inner-lip vertices in it, and its expression.
// In the open heads the lower lip has already turned with the jaw, so the
// lower teeth follow it.
Teeth BuildTeeth(const Region& face, int upperLipVertex, int lowerLipVertex, Expression expression);

// The fit's adjustment without its final open-mouth shift, as the generator
// undoes it (exposed for the tests).
void Adjust(Region& upper, Region& lower, Expression expression);

}  // namespace datagen::teeth
