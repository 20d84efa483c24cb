#include "eye_regions.h"

#include <cmath>

namespace datagen::eye {

Region BuildEye(Vec3 centre) {
  Region eye;
  for (int r = 0; r < kRows; ++r) {
    const double lat = Radians(60.0 - 15.0 * r);
    for (int c = 0; c < kColumns; ++c) {
      const double lon = Radians(-75.0 + 15.0 * c);
      eye.vertices.push_back(centre + Vec3{std::cos(lat) * std::sin(lon), std::sin(lat),
                                           std::cos(lat) * std::cos(lon)} * kRadii);
      eye.uv.push_back({c / (kColumns - 1.0), 1.0 - r / (kRows - 1.0)});
    }
  }
  for (int r = 0; r + 1 < kRows; ++r) {
    for (int c = 0; c + 1 < kColumns; ++c) {
      const int i = r * kColumns + c;
      eye.quads.push_back({i, i + kColumns, i + kColumns + 1, i + 1});
    }
  }
  return eye;
}

}  // namespace datagen::eye
