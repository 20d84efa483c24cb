// The .grd grid file, the one format every library uses for a set of image
// points: a point count, then that many "x y" pairs of decimal reals, all
// separated by white space (writers put the count on the first line and one
// point per line). Text after the last pair is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

enum class GridStatus {
  kOk,
  kCannotOpen,  // the file cannot be opened or read
  kMalformed,   // see ParseGrid
};

// Reads the grid in `text` into `xy` (x0, y0, x1, y1, ...; 2 x count
// floats). Malformed, with `xy` untouched: a count that is not a whole
// decimal token ("66.5", "+-7", "12abc") or lies outside minCount..maxCount
// (and 0..2^31 - 1),
// or a coordinate that is missing, not a whole decimal token, or not a
// finite float. Nothing is allocated beyond what the text can hold, so a
// huge count with few points costs nothing.
GridStatus ParseGrid(std::string_view text, int64_t minCount, int64_t maxCount,
                     std::vector<float> &xy);

// ParseGrid on the contents of the file at `path`.
GridStatus ReadGridFile(const std::string &path, int64_t minCount, int64_t maxCount,
                        std::vector<float> &xy);

}  // namespace common
