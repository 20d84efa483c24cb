#include "contact_sheet.h"

#include "tile_sheet.h"

namespace datatest {
namespace {

// The face of a 768 x 768 frontal rendering (about 111 pixels per model
// unit): from the top of the forehead to the neck, ear to ear.
constexpr int kCropX = 222, kCropY = 240, kCropW = 324, kCropH = 360;
// Each tile is the crop at half size.
constexpr int kShrink = 2;

}  // namespace

bool WriteContactSheet(const std::string &path, const std::vector<std::vector<uint8_t>> &renders,
                       const std::vector<int> &labels, int size, int columns) {
  std::vector<SheetTile> tiles;
  for (size_t k = 0; k < renders.size(); ++k)
    tiles.push_back(
        {ShrinkOverWhite(renders[k].data(), size, size, kCropX, kCropY, kCropW, kCropH, kShrink),
         labels[k] >= 0 ? std::to_string(labels[k]) : ""});
  return WriteTileSheet(path, tiles, {kCropW / kShrink, kCropH / kShrink, columns, 0, 1});
}

}  // namespace datatest
