// The muscle half of the data folder: muscles/muscles.xml, the deformation
// files in Sculpt_res/expr/, the head fields in Sculpt_res/, and the wrinkle
// pictures with their grids in furrows/.
#pragma once

#include <string>
#include <vector>

namespace datagen {

enum class FolderResult { kWritten, kRefused, kWriteFailed };

// Builds the muscle set on the generic head and checks it; a set with
// faults (listed into `faults`) is refused and nothing is written.
// dataFolder ends with a separator; the subfolders are made when missing.
FolderResult WriteMuscleFolder(const std::string &dataFolder, std::vector<std::string> &faults);

}  // namespace datagen
