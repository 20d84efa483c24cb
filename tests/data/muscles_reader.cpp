/*
 * Reads muscles.xml as a fixed sequence of lines, one definition per loop iteration. Each field
 * comes from its own line through Value, and only when that line is exactly "<tag>value</tag>"
 * after leading blanks. Lines that are not needed are read and ignored, so the order of next()
 * calls must follow the file line by line.
 */
#include "muscles_reader.h"

#include <charconv>
#include <fstream>

namespace datatest {
namespace {

// The value of "<tag>value</tag>" after any leading blanks, at least one
// character long; nullopt when the line does not match.
std::optional<std::string> Value(const std::string &line, const std::string &tag) {
  size_t at = line.find_first_not_of(" \t");
  const std::string open = "<" + tag + ">";
  if (at == std::string::npos || line.compare(at, open.size(), open) != 0) return std::nullopt;
  at += open.size();
  const size_t end = line.find('<', at);
  // An empty value such as "<name></name>" is no match, while "  <name>Procerus</name>" gives
  // "Procerus".
  if (end == std::string::npos || end == at) return std::nullopt;
  if (line.compare(end, tag.size() + 3, "</" + tag + ">") != 0) return std::nullopt;
  return line.substr(at, end - at);
}

template <typename T>
void Number(const std::string &line, const std::string &tag, T &out) {
  // from_chars reads the number at the start and leaves out unchanged when there is none; for an
  // int, "12.7" gives 12.
  if (const auto v = Value(line, tag)) std::from_chars(v->data(), v->data() + v->size(), out);
}

void Text(const std::string &line, const std::string &tag, std::string &out) {
  if (const auto v = Value(line, tag)) out = v->substr(0, 99);
}

}  // namespace

std::optional<std::vector<MuscleDefinition>> ReadMuscles(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string line;
  const auto next = [&] {
    // At the end of the file the line is emptied, so no later tag matches and the record's
    // remaining fields keep their defaults.
    if (!std::getline(file, line)) line.clear();
    return bool(file);
  };
  next(), next();  // the declaration and the root element
  std::vector<MuscleDefinition> out;
  while (next() && line.find("</ArrayOfMuscleDefinition>") == std::string::npos) {
    MuscleDefinition d;
    next(), Text(line, "name", d.name);
    next(), Text(line, "fnameDeformation", d.deformation);
    next(), Text(line, "fnameDeformationNegative", d.deformationNegative);
    next(), Text(line, "fnameHeadField", d.headField);
    next();
    next(), Number(line, "attachmentSkeleton", d.skeleton);
    next(), Number(line, "attachmentSkin", d.skin);
    next(), Number(line, "attachmentNodeCCW", d.nodeCCW);
    next(), Number(line, "attachmentNodeCW", d.nodeCW);
    next();
    next(), Number(line, "effectiveAngle", d.effectiveAngle);
    next(), Number(line, "outerArea", d.outerArea);
    next();
    next(), Text(line, "fnameFurrows", d.furrows);
    next();
    next(), Number(line, "contrastFurrows", d.contrastFurrows);
    next();
    // A record without the 66 landmark flags closes right after contrastFurrows; otherwise a flag
    // is 1 only for a literal "true".
    if (line.find("</MuscleDefinition>") == std::string::npos) {
      for (int &flag : d.warpLandmarks) {
        next();
        flag = Value(line, "boolean") == "true";
      }
      next(), next();
    }
    out.push_back(d);
  }
  return out;
}

bool IsBrowFold(const std::string &picture) {
  for (const char *kind : {"forehead", "frown", "nose_root"}) {
    if (picture.starts_with(kind)) return true;
  }
  return false;
}

}  // namespace datatest
