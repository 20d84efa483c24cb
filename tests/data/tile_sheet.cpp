/*
 * Lays tiles out in a grid on a white RGB canvas and writes it as a PNG through libpng's
 * simplified writer. Each tile's rows go below an optional white label strip, and its label is
 * drawn afterwards with the shared font. ShrinkOverWhite separately box-filters an RGBA rectangle
 * into such a tile.
 */
#include "tile_sheet.h"

#include <png.h>

#include <algorithm>
#include <sstream>

namespace datatest {
namespace {

constexpr int kGutter = 6;
constexpr int kLabelInset = 3;

void DrawLabel(std::vector<uint8_t> &sheet, int width, int height, int x, int y,
               const SheetTile &tile, int scale) {
  std::istringstream lines(tile.label);
  std::string line;
  // Each '\n'-separated line moves down kTextLineHeight * scale pixels.
  for (int row = 0; std::getline(lines, line); ++row)
    DrawText(sheet, width, height, x, y + row * kTextLineHeight * scale, line, scale, tile.ink);
}

}  // namespace

bool WriteTileSheet(const std::string &path, const std::vector<SheetTile> &tiles,
                    const SheetLayout &layout) {
  // Strip height, e.g. 2 lines at scale 2: 2 * 9 * 2 + 3 = 39 pixels; with 0 lines there is no
  // strip.
  const int strip = layout.label_lines
                        ? layout.label_lines * kTextLineHeight * layout.text_scale + kLabelInset
                        : 0;
  const int cell_w = layout.tile_width + kGutter, cell_h = strip + layout.tile_height + kGutter;
  // Rounds up, e.g. 7 tiles in 3 columns give 3 rows; unused cells stay white.
  const int rows = (int(tiles.size()) + layout.columns - 1) / layout.columns;
  const int width = layout.columns * cell_w, height = rows * cell_h;
  std::vector<uint8_t> sheet(size_t(width) * height * 3, 255);
  for (size_t k = 0; k < tiles.size(); ++k) {
    const int ox = int(k) % layout.columns * cell_w, oy = int(k) / layout.columns * cell_h;
    for (int y = 0; y < layout.tile_height; ++y)
      std::copy_n(&tiles[k].rgb[size_t(y) * layout.tile_width * 3], layout.tile_width * 3,
                  &sheet[(size_t(oy + strip + y) * width + ox) * 3]);
    // Drawn after the copy so that, with no strip, the text lies over the tile.
    DrawLabel(sheet, width, height, ox + kLabelInset, oy + kLabelInset, tiles[k],
              layout.text_scale);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, sheet.data(), width * 3, nullptr) != 0;
}

std::vector<uint8_t> ShrinkOverWhite(const uint8_t *rgba, int width, int height, int x, int y,
                                     int w, int h, int shrink) {
  // Leftover pixels are dropped: w = 10, shrink 3 gives 3 tile columns.
  const int tw = w / shrink, th = h / shrink;
  std::vector<uint8_t> tile(size_t(tw) * th * 3);
  for (int ty = 0; ty < th; ++ty) {
    for (int tx = 0; tx < tw; ++tx) {
      for (int c = 0; c < 3; ++c) {
        float sum = 0;
        for (int d = 0; d < shrink * shrink; ++d) {
          const int sx = x + tx * shrink + d % shrink, sy = y + ty * shrink + d / shrink;
          if (sx < 0 || sy < 0 || sx >= width || sy >= height) {
            sum += 255.0f;
            continue;
          }
          const uint8_t *p = &rgba[(size_t(sy) * width + sx) * 4];
          // Blends over white: red 0 at alpha 128 gives (0 + 255 * 127) / 255 = 127.
          sum += (p[c] * p[3] + 255.0f * (255 - p[3])) / 255.0f;
        }
        tile[(size_t(ty) * tw + tx) * 3 + c] = uint8_t(sum / float(shrink * shrink) + 0.5f);
      }
    }
  }
  return tile;
}

}  // namespace datatest
