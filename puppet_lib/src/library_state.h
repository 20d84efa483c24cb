// The library's process-wide state: the data folder, the render size and the
// two frontal face grids. VSK_InitAvatars is the only writer; every other
// export reads it and must not run while VSK_InitAvatars does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visagekit/feature_points.h"

namespace puppet {

struct TLibraryState {
  // The folder given to VSK_InitAvatars, stored as given (with or without a
  // trailing separator); data files are joined to it by MakeDataFilePath.
  std::string DataPath;
  // Side in pixels of the square model rendering; 0 until initialised.
  int32_t RenderSize = 0;
  // The adult and baby frontal grids ("frontal.grd", "frontal_baby.grd"),
  // 66 points in feature-point order once read; empty before.
  std::vector<TPointi> FrontalGrid;
  std::vector<TPointi> BabyFrontalGrid;
};

// The state as every export reads it.
const TLibraryState &Library();

// The state for VSK_InitAvatars to fill.
TLibraryState &LibraryForInit();

}  // namespace puppet
