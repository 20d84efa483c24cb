// What a record's name and fields mean to the muscle engine ("is" = the
// whole name, "contains" = anywhere in it; both case-sensitive).
#pragma once

#include <cmath>

#include "definitions/muscle_record.h"
#include "engine/expression_engine.h"

namespace puppet {

// "Jaw open" (the whole name), eyelids and gaze move by their own amount:
// the total amount does not scale them.
inline bool IgnoresTotalAmount(const MuscleDefinition &record) {
  return NameIs(record, "Jaw open") || NameContains(record, "Eyelid") ||
         NameContains(record, "Gaze");
}

// The orbicular muscles of mouth and eye and the lid lifter morph at three
// times their amount (once, whichever of the names matches).
inline bool MorphsTripled(const MuscleDefinition &record) {
  return NameContains(record, "Orb oris") || NameContains(record, "Orb oculi") ||
         NameContains(record, "Levator palp");
}

inline bool IsNoseStop(const MuscleDefinition &record) { return NameIs(record, "Nose stop"); }

// The muscle's fixed end is lifted on the forehead.
inline bool LiftsFixedEnd(const MuscleDefinition &record) {
  return NameContains(record, "Frontalis");
}

// Both side nodes set and a reach above 1e-4.
inline bool IsLinearMuscle(const MuscleDefinition &record) {
  return record.attachmentNodeCCW != 0 && record.attachmentNodeCW != 0 &&
         std::fabs(static_cast<double>(record.outerArea)) > kOuterAreaThreshold;
}

}  // namespace puppet
