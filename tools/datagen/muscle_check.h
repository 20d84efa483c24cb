// The check a muscle set passes before anything of it is written.
#pragma once

#include <string>
#include <vector>

#include "muscle_set.h"

namespace datagen {

// The faults of the set, one sentence each; empty when it may be written.
// faceVertexCount is the face region's vertex count. Refused:
// - a record that is neither a morph (deformation file), nor a linear
//   muscle (both side nodes non-zero, outerArea above 1e-4), nor "Nose stop";
// - a "Nose stop" without reach (outerArea 0 or less);
// - a vertex index of a record outside the face region, a linear muscle
//   whose skin end or a side node equals its skeleton end;
// - a head-field entry outside 0..9,999 or the face region;
// - a file named by a record that the set does not hold.
std::vector<std::string> CheckMuscleSet(const MuscleSet &set, int faceVertexCount);

}  // namespace datagen
