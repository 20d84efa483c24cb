// The eyeballs: the front cap of an ellipsoid per eye, 11 columns by 9 rows.
// Eye 1 lies on the image's left (x < 0), eye 2 on the right.
#pragma once

#include "mesh.h"

namespace datagen::eye {

inline constexpr int kColumns = 11;
inline constexpr int kRows = 9;
inline constexpr int kCentre = 4 * kColumns + 5;    // front centre: the pupil
inline constexpr int kLeftEnd = 4 * kColumns;       // the cap's leftmost point (smaller x)
inline constexpr int kRightEnd = 4 * kColumns + 10; // the cap's rightmost point

// Eye centres in model space (eye 1, eye 2) and the cap's half extents.
inline constexpr Vec3 kEyeCentre[2] = {{-0.575, 0.40, 0.05}, {0.575, 0.40, 0.05}};
inline constexpr Vec3 kRadii{0.30, 0.20, 0.20};

// One eyeball region around the given centre: longitudes -75 to 75 degrees,
// latitudes 60 to -60 degrees, quads wound counter-clockwise from outside.
Region BuildEye(Vec3 centre);

}  // namespace datagen::eye
