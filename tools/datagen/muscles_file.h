// Writers of the muscle files: muscles.xml and the head-field files.
#pragma once

#include <string>
#include <vector>

#include "muscle_set.h"

namespace datagen {

// muscles.xml: the declaration, the root <ArrayOfMuscleDefinition>, then per
// record one element per line in the fixed order the avatar library reads
// (name, the three file names, a comment line, the four vertex indices, a
// comment line, effectiveAngle, outerArea, a comment line, fnameFurrows, a
// comment line, contrastFurrows), then either </MuscleDefinition> or, for a
// record with a wrinkle picture, <warpLandmarks>, 66 <boolean> lines, and
// the two closing lines. Empty names are written as <fnameX></fnameX>. CR LF
// line ends; numbers independent of the locale.
bool WriteMusclesXml(const std::string &path, const std::vector<MuscleRecord> &records);

// A head-field file: the pair count, then "vertex weight" per line.
bool WriteHeadField(const std::string &path, const HeadField &field);

}  // namespace datagen
