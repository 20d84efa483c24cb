// A look at a generated head before any renderer exists: an OBJ file of all
// regions and a shaded picture with a front view beside a profile view.
#pragma once

#include <string>

#include "mesh.h"

namespace datagen {

// Writes <folder>/<name>.obj and <folder>/<name>.png (1024 x 512: front view
// at about 73 px per unit centred on y = -0.15, profile facing right).
// Returns false when a file cannot be written.
bool WritePreview(const std::string &folder, const std::string &name, const Head &head);

}  // namespace datagen
