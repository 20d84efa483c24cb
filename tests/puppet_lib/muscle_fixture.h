// Fixtures of the expression-definition tests: muscles files written line by
// line in the positional layout, and deformation (expression) files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sculptlib/sculptlib.h"

namespace puppet_test {

// One <MuscleDefinition> element; every field is written as its text.
struct FixtureRecord {
  std::string name = "Muscle";
  std::string deformation;
  std::string deformationNegative;
  std::string headField;
  std::string skeleton = "0";
  std::string skin = "0";
  std::string nodeCCW = "0";
  std::string nodeCW = "0";
  std::string effectiveAngle = "0";
  std::string outerArea = "0";
  std::string furrows;
  std::string contrastFurrows = "0";
  // The 66 <boolean> texts; none: the record ends after contrastFurrows.
  std::optional<std::vector<std::string>> warpLandmarks;
};

// The muscles file of the records, one element per line.
std::string MuscleXml(const std::vector<FixtureRecord> &records);

// An expression file: one block (count, then x y z floats) per region.
void WriteExpressionFile(const std::filesystem::path &path,
                         const std::vector<std::vector<TVector3f>> &regions);

// A .grd file of `count` points (i, 2i).
void WriteGridFile(const std::filesystem::path &path, int count);

}  // namespace puppet_test
