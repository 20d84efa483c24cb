// Everything of the data folder except the big lookup tables: the four base
// heads, the point-to-vertex map, the inner-lip ring, the frontal grids, the
// alpha mask with its grid, the teeth and socket textures; and a preview of
// each head.
#pragma once

#include <string>

namespace datagen {

// folder ends with a separator; "wrl/" is made inside it. preview is a
// folder for the OBJ and PNG previews (made when missing). Returns false
// when a file cannot be written.
bool WriteHeadFolder(const std::string& folder, const std::string& preview);

}  // namespace datagen
