#include "textures.h"

#include <algorithm>
#include <cmath>

#include <visagekit/feature_points.h>

#include "feature_vertices.h"

namespace datagen {
namespace {

constexpr int kMaskSize = 512;
constexpr double kFeather = 10.0;

// The face's outline: down the left side to the chin and up the right side,
// then an arc over the forehead back to the start.
std::vector<GridPoint> FaceOutline(const std::vector<GridPoint>& grid) {
  std::vector<GridPoint> outline;
  for (int p : kOutlinePoints) outline.push_back(grid[p]);
  const GridPoint left = grid[VSK_FP_LEFT_OUTLINE_1], right = grid[VSK_FP_RIGHT_OUTLINE_1];
  const double eyes = grid[VSK_FP_RIGHT_EYE_CENTRE].x - grid[VSK_FP_LEFT_EYE_CENTRE].x;
  const double browTop = std::min(grid[VSK_FP_LEFT_BROW_MIDDLE].y, grid[VSK_FP_RIGHT_BROW_MIDDLE].y);
  const double cx = 0.5 * (left.x + right.x), cy = 0.5 * (left.y + right.y);
  const double rx = 0.5 * (right.x - left.x), ry = cy - (browTop - 0.6 * eyes);
  for (int i = 1; i < 24; ++i) {
    const double a = M_PI * i / 24.0;  // from the right end over the top to the left end
    outline.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return outline;
}

double SegmentDistance(double px, double py, GridPoint a, GridPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = Clamp01(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy));
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

bool Inside(double px, double py, const std::vector<GridPoint>& polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const GridPoint a = polygon[i], b = polygon[j];
    if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

// Boundaries of the teeth along the arch, in degrees from its middle:
// central incisor, lateral incisor, canine, two premolars, three molars.
constexpr double kToothEdges[] = {0, 9, 16, 24, 31, 38, 48, 58, 70};

}  // namespace

Image MakeAlphaMask(const std::vector<GridPoint>& grid) {
  const std::vector<GridPoint> outline = FaceOutline(grid);
  Image mask(kMaskSize, kMaskSize, 4);
  for (int y = 0; y < kMaskSize; ++y) {
    for (int x = 0; x < kMaskSize; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      double alpha = 0.0;
      if (Inside(px, py, outline)) {
        double edge = kFeather;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
          edge = std::min(edge, SegmentDistance(px, py, outline[j], outline[i]));
        }
        alpha = edge / kFeather;
      }
      uint8_t* out = mask.At(x, y);
      out[0] = out[1] = out[2] = 255;
      out[3] = uint8_t(std::lround(255.0 * alpha));
    }
  }
  return mask;
}

Image MakeTeethTexture(bool upper) {
  const int size = 256;
  Image image(size, size, 4);
  for (int y = 0; y < size; ++y) {
    // Height above the biting edge, 0 at the edge, 1 at the gum's far side.
    const double v = 1.0 - (y + 0.5) / size;
    const double h = upper ? v : 1.0 - v;
    for (int x = 0; x < size; ++x) {
      const double angle = std::abs(((x + 0.5) / size) * 140.0 - 70.0);
      int tooth = 0;
      while (tooth + 2 < int(std::size(kToothEdges)) && angle > kToothEdges[tooth + 1]) ++tooth;
      const double t = (angle - kToothEdges[tooth]) / (kToothEdges[tooth + 1] - kToothEdges[tooth]);
      const double across = 1.0 - std::pow(std::abs(2.0 * t - 1.0), 6.0);  // dark gaps between teeth
      const double gumLine = 0.80 - 0.07 * std::sin(M_PI * t);
      const double back = 1.0 - 0.35 * angle / 70.0;                       // the back teeth in shade
      uint8_t* out = image.At(x, y);
      if (h > gumLine) {
        out[0] = uint8_t(196 * back), out[1] = uint8_t(104 * back), out[2] = uint8_t(110 * back);
        out[3] = 255;
        continue;
      }
      const double shade = back * (0.55 + 0.45 * across);
      out[0] = uint8_t(238 * shade), out[1] = uint8_t(232 * shade), out[2] = uint8_t(212 * shade);
      // Rounded corners at the biting edge let the mouth show between teeth.
      const double corner = 0.12 - h;
      const double side = std::min(t, 1.0 - t);
      out[3] = corner > 0 && side < corner ? 0 : 255;
    }
  }
  return image;
}

Image MakeSocketTexture() {
  Image image(64, 64, 3);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int wobble = (x * 7 + y * 13) % 5 - 2;
      uint8_t* out = image.At(x, y);
      out[0] = uint8_t(62 + wobble), out[1] = uint8_t(22 + wobble), out[2] = uint8_t(26 + wobble);
    }
  }
  return image;
}

}  // namespace datagen
