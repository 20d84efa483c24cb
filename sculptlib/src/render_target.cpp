/*
 * Clears only the rows MarkRow recorded, so reusing a target of the same size costs what was
 * drawn, not its full area.
 */
#include "render_target.h"

#include <algorithm>

namespace sculpt {

void RenderTarget::Reset(int32_t w, int32_t h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  // At the same size only rows touched since the last Reset can be dirty, so only those are
  // cleared.
  if (w == width && h == height) {
    Fill(touched_, true, true);
  } else {
    width = w;
    height = h;
    colour.assign(size_t(w) * h * 4, 0);
    depth.assign(size_t(w) * h, kEmptyDepth);
  }
  drawn_ = touched_ = RowRange{};
}

void RenderTarget::ClearRows(bool clearColour, bool clearDepth) {
  Fill(drawn_, clearColour, clearDepth);
  // A partial clear keeps the range, so a later clear of the other buffer still reaches those
  // rows.
  if (clearColour && clearDepth) drawn_ = RowRange{};
}

void RenderTarget::Fill(const RowRange &rows, bool clearColour, bool clearDepth) {
  if (rows.top > rows.bottom) return;
  const size_t first = size_t(rows.top) * width, count = size_t(rows.bottom - rows.top + 1) * width;
  if (clearColour) std::fill_n(colour.begin() + first * 4, count * 4, uint8_t{0});
  if (clearDepth) std::fill_n(depth.begin() + first, count, kEmptyDepth);
}

}  // namespace sculpt
