// Sheets of labelled tiles written as PNG: the contact sheets of the
// renderings the tests make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sheet_text.h"

namespace datatest {

// One tile: an RGB picture of the layout's tile size (rows top-down) and
// its label, lines split at '\n'.
struct SheetTile {
  std::vector<uint8_t> rgb;
  std::string label;
  Rgb ink{200, 0, 0};
};

struct SheetLayout {
  int tile_width = 0;
  int tile_height = 0;
  int columns = 1;
  // Lines of the white strip above each tile; 0: the label over the tile's
  // top-left corner.
  int label_lines = 0;
  int text_scale = 1;
};

// The tiles in rows of layout.columns on white, 6 pixels apart, each
// label drawn 3 pixels in from its tile's (or strip's) corner. Returns
// false when the PNG cannot be written.
bool WriteTileSheet(const std::string &path, const std::vector<SheetTile> &tiles,
                    const SheetLayout &layout);

// The RGB tile of the rectangle (x, y, w / shrink x shrink, h / shrink x
// shrink) of an RGBA picture of width x height (rows top-down): each tile
// pixel the mean of shrink x shrink picture pixels laid over white, picture
// pixels outside the picture white.
std::vector<uint8_t> ShrinkOverWhite(const uint8_t *rgba, int width, int height, int x, int y,
                                     int w, int h, int shrink);

}  // namespace datatest
