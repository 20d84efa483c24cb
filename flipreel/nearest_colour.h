#pragma once
// Nearest palette entry of a colour, by squared Euclidean distance in RGB.

#include <cstdint>
#include <vector>

#include "bitmap.h"

namespace flipreel {

// Reference search: tries every entry; on equal distances the lowest index
// wins. `palette` must not be empty.
int NearestColourReference(const std::vector<Rgb> &palette, Rgb colour);

// The fast search; returns exactly what NearestColourReference returns.
// Planning sorts the entries by r + g + b. A query starts at its own sum and
// walks outwards in both directions; an entry whose sum differs from the
// query's by s is at least s^2 / 3 away (the projection on the grey axis),
// so a direction stops once s^2 exceeds three times the best distance.
class NearestColourSearch {
 public:
  explicit NearestColourSearch(const std::vector<Rgb> &palette);
  int Find(Rgb colour) const;

 private:
  struct Entry {
    int32_t sum, r, g, b, index;
  };
  std::vector<Entry> sorted_;
  std::vector<int32_t> firstAtSum_;  // 766 + 1 bounds: entries with sum s start at firstAtSum_[s]
};

}  // namespace flipreel
