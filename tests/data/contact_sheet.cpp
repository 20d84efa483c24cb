#include "contact_sheet.h"

#include <png.h>

namespace datatest {
namespace {

// The face of a 768 x 768 frontal rendering (about 111 pixels per model
// unit): from the top of the forehead to the neck, ear to ear.
constexpr int kCropX = 222, kCropY = 240, kCropW = 324, kCropH = 360;
// Tiles are the crop halved, with a white gutter.
constexpr int kGutter = 6;
constexpr int kTileW = kCropW / 2 + kGutter, kTileH = kCropH / 2 + kGutter;

// Digits 0-9 in 3 x 5 cells, rows top-down, three bits a row.
constexpr uint16_t kDigits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

void Number(std::vector<uint8_t>& sheet, int width, int x0, int y0, int value) {
  const std::string text = std::to_string(value);
  for (size_t c = 0; c < text.size(); ++c) {
    const uint16_t glyph = kDigits[text[c] - '0'];
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (!(glyph >> (14 - (row * 3 + col)) & 1)) continue;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            uint8_t* p = &sheet[(size_t(y0 + 2 * row + dy) * width + x0 + int(c) * 8 + 2 * col + dx) * 3];
            p[0] = 200, p[1] = 0, p[2] = 0;
          }
        }
      }
    }
  }
}

}  // namespace

bool WriteContactSheet(const std::string& path, const std::vector<std::vector<uint8_t>>& renders,
                       const std::vector<int>& labels, int size, int columns) {
  const int rows = (int(renders.size()) + columns - 1) / columns;
  const int width = columns * kTileW, height = rows * kTileH;
  std::vector<uint8_t> sheet(size_t(width) * height * 3, 255);
  for (size_t k = 0; k < renders.size(); ++k) {
    const int ox = int(k) % columns * kTileW, oy = int(k) / columns * kTileH;
    for (int y = 0; y < kCropH / 2; ++y) {
      for (int x = 0; x < kCropW / 2; ++x) {
        // Each tile pixel: the mean of 2 x 2 rendered pixels over white.
        for (int c = 0; c < 3; ++c) {
          float sum = 0;
          for (int d = 0; d < 4; ++d) {
            const int sx = kCropX + 2 * x + d % 2, sy = kCropY + 2 * y + d / 2;
            const uint8_t* p = &renders[k][(size_t(sy) * size + sx) * 4];
            sum += (p[c] * p[3] + 255.0f * (255 - p[3])) / 255.0f;
          }
          sheet[(size_t(oy + y) * width + ox + x) * 3 + c] = uint8_t(sum / 4 + 0.5f);
        }
      }
    }
    if (labels[k] >= 0) Number(sheet, width, ox + 3, oy + 3, labels[k]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, sheet.data(), width * 3, nullptr) != 0;
}

}  // namespace datatest
