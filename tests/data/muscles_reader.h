// A reader of muscles.xml written from the file's rules alone: the file is
// read line by line in a fixed order, each line matched against its element
// ("<tag>value</tag>" after any leading blanks); a line that does not match
// leaves its field zero. For the data folder's tests.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace datatest {

struct MuscleDefinition {
  std::string name, deformation, deformationNegative, headField;
  int skeleton = 0, skin = 0, nodeCCW = 0, nodeCW = 0;
  float effectiveAngle = 0, outerArea = 0;
  std::string furrows;
  float contrastFurrows = 0;
  std::array<int, 66> warpLandmarks{};
  // Both side nodes set and a reach: the engine contracts it.
  bool IsLinear() const { return nodeCCW != 0 && nodeCW != 0 && outerArea > 1e-4; }
};

// nullopt when the file cannot be opened.
std::optional<std::vector<MuscleDefinition>> ReadMuscles(const std::string &path);

// Whether a wrinkle picture a definition names holds folds over or between
// the brows: the forehead's, the frown's or the nose root's.
bool IsBrowFold(const std::string &picture);

}  // namespace datatest
