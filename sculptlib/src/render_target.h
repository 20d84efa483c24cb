// The colour and depth buffers of one rendering.
#pragma once

#include <cstdint>
#include <vector>

namespace sculpt {

// Depth that marks an empty pixel.
inline constexpr float kEmptyDepth = 1e20f;

// An inclusive range of rows; empty when top > bottom.
struct RowRange {
  int32_t top = INT32_MAX;
  int32_t bottom = -1;

  bool Contains(int32_t row) const { return row >= top && row <= bottom; }
  void Add(int32_t row) {
    if (row < top) top = row;
    if (row > bottom) bottom = row;
  }
};

// RGBA colour (4 bytes a pixel) and float depth, rows in window order: row 0
// is the bottom of the picture. The target remembers the rows drawn into,
// so clearing touches only those and a target can be reused cheaply.
class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(int32_t w, int32_t h) { Reset(w, h); }

  // Size w x h (negative sizes count as 0), colour all 0, depth all empty.
  void Reset(int32_t w, int32_t h);
  // Records that `row` was drawn into; the rasteriser calls it per span.
  void MarkRow(int32_t row) {
    drawn_.Add(row);
    touched_.Add(row);
  }
  // Rows drawn into since the last clear of both colour and depth.
  RowRange DrawnRows() const { return drawn_; }
  // Clears the colour and/or the depth of DrawnRows(); clearing both starts
  // a new range.
  void ClearRows(bool clearColour, bool clearDepth);

  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> colour;
  std::vector<float> depth;

 private:
  void Fill(const RowRange &rows, bool clearColour, bool clearDepth);

  RowRange drawn_;    // since the last clear of both
  RowRange touched_;  // since the last Reset
};

}  // namespace sculpt
