/*
 * Finds the palette entry closest to a colour in two ways: a brute-force scan and an indexed
 * search. The constructor sorts the entries by channel sum and records where each sum starts. Find
 * walks outwards from the query's sum in both directions and stops each side by a distance bound.
 * Both break ties on the lower palette index, so they return the same entry.
 */
#include "nearest_colour.h"

#include <algorithm>

namespace flipreel {
namespace {

int32_t Distance2(int32_t dr, int32_t dg, int32_t db) { return dr * dr + dg * dg + db * db; }

// Channel sums range over 0..765, which is 766 values. `firstAtSum_` has one more slot so that
// index 766 marks the end.
constexpr int32_t kSums = 3 * 255 + 1;
// Larger than any distance between two colours (3 x 255^2).
constexpr int32_t kBeyondAnyDistance = 3 * 255 * 255 + 1;

}  // namespace

int NearestColourReference(const std::vector<Rgb> &palette, Rgb colour) {
  int best = 0;
  int32_t bestDistance = kBeyondAnyDistance;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int32_t d = Distance2(int32_t(palette[i].r) - colour.r, int32_t(palette[i].g) - colour.g,
                                int32_t(palette[i].b) - colour.b);
    // The strict comparison keeps the earliest index when two distances are equal.
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

NearestColourSearch::NearestColourSearch(const std::vector<Rgb> &palette) {
  sorted_.reserve(palette.size());
  for (size_t i = 0; i < palette.size(); ++i) {
    const Rgb &c = palette[i];
    sorted_.push_back({int32_t(c.r) + c.g + c.b, c.r, c.g, c.b, int32_t(i)});
  }
  std::sort(sorted_.begin(), sorted_.end(), [](const Entry &a, const Entry &b) {
    // Ties on the sum are ordered by palette index, so the layout is deterministic.
    return a.sum != b.sum ? a.sum < b.sum : a.index < b.index;
  });
  firstAtSum_.assign(kSums + 1, 0);
  size_t e = 0;
  for (int32_t s = 0; s <= kSums; ++s) {
    while (e < sorted_.size() && sorted_[e].sum < s) ++e;
    firstAtSum_[size_t(s)] = int32_t(e);
  }
}

int NearestColourSearch::Find(Rgb colour) const {
  const int32_t sum = int32_t(colour.r) + colour.g + colour.b;
  int32_t bestDistance = kBeyondAnyDistance;
  int32_t bestIndex = INT32_MAX;
  // An entry wins on a smaller distance, or on an equal one with a smaller
  // palette index, so the walk order cannot change the answer.
  auto consider = [&](const Entry &e) {
    const int32_t d = Distance2(e.r - colour.r, e.g - colour.g, e.b - colour.b);
    if (d < bestDistance || (d == bestDistance && e.index < bestIndex)) {
      bestDistance = d;
      bestIndex = e.index;
    }
  };
  const int32_t n = int32_t(sorted_.size());
  // `up` is the first entry whose sum is at least the query's, and `down` is the last entry with a
  // smaller sum.
  int32_t up = firstAtSum_[size_t(sum)];
  int32_t down = up - 1;
  bool upOpen = up < n, downOpen = down >= 0;
  while (upOpen || downOpen) {
    if (upOpen) {
      const int32_t s = sorted_[size_t(up)].sum - sum;
      // Sum differences only grow as a walk moves outwards, so once the bound fails that side can
      // be closed for good. Equality still continues, which keeps an entry at exactly the best
      // distance reachable for the index tie-break.
      if (s * s > 3 * bestDistance) {
        upOpen = false;
      } else {
        consider(sorted_[size_t(up)]);
        upOpen = ++up < n;
      }
    }
    if (downOpen) {
      const int32_t s = sum - sorted_[size_t(down)].sum;
      if (s * s > 3 * bestDistance) {
        downOpen = false;
      } else {
        consider(sorted_[size_t(down)]);
        downOpen = --down >= 0;
      }
    }
  }
  return int(bestIndex);
}

}  // namespace flipreel
