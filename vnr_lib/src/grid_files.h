// Reading .grd grid files: a point count, then "x y" pairs of decimal reals,
// all separated by white space. Numbers are parsed the same whatever the
// process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vnr {

struct TGridFile {
  int32_t count = 0;
  std::vector<float> xy;  // the pairs that could be read, up to `count`
};

// The parsed text, or nothing when it does not start with a count. Reading
// stops at the first token that is not a number.
std::optional<TGridFile> ParseGrid(const std::string &text, size_t maxPairs);

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> ReadTextFile(const char *path);

}  // namespace vnr
