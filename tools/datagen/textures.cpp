#include "textures.h"

#include <algorithm>
#include <cmath>

#include <visagekit/feature_points.h>

#include "feature_vertices.h"
#include "teeth_regions.h"

namespace datagen {
namespace {

constexpr int kMaskSize = 512;
// The mask fades to clear over kFeatherAcross pixels inside the outline
// where it runs across the face (chin, forehead) and over kFeatherSides
// where it runs down the sides: a head turned sideways shows its side's
// edge there, which a wide fade blends into the picture below instead of
// drawing it as a hard line. The chin keeps a short fade, so that an open
// jaw does not show the chin below through its own.
constexpr double kFeatherAcross = 10.0;
constexpr double kFeatherSides = 22.0;

// The face's outline: down the left side to the chin and up the right side,
// then an arc over the forehead back to the start.
std::vector<GridPoint> FaceOutline(const std::vector<GridPoint> &grid) {
  std::vector<GridPoint> outline;
  for (int p : kOutlinePoints) outline.push_back(grid[p]);
  const GridPoint left = grid[VSK_FP_LEFT_OUTLINE_1], right = grid[VSK_FP_RIGHT_OUTLINE_1];
  const double eyes = grid[VSK_FP_RIGHT_EYE_CENTRE].x - grid[VSK_FP_LEFT_EYE_CENTRE].x;
  const double browTop =
      std::min(grid[VSK_FP_LEFT_BROW_MIDDLE].y, grid[VSK_FP_RIGHT_BROW_MIDDLE].y);
  const double cx = 0.5 * (left.x + right.x), cy = 0.5 * (left.y + right.y);
  const double rx = 0.5 * (right.x - left.x), ry = cy - (browTop - 0.6 * eyes);
  for (int i = 1; i < 24; ++i) {
    const double a = M_PI * i / 24.0;  // from the right end over the top to the left end
    outline.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return outline;
}

// The fade's width along the segment a-b: kFeatherAcross for a level
// segment, kFeatherSides for an upright one.
double SegmentFeather(GridPoint a, GridPoint b) {
  const double upright = std::abs(b.y - a.y) / std::hypot(b.x - a.x, b.y - a.y);
  return kFeatherAcross + (kFeatherSides - kFeatherAcross) * upright;
}

double SegmentDistance(double px, double py, GridPoint a, GridPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = Clamp01(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy));
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

bool Inside(double px, double py, const std::vector<GridPoint> &polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const GridPoint a = polygon[i], b = polygon[j];
    if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

// Boundaries of the teeth along the arch, in degrees from its middle, out
// to the strip's end at 70: central and lateral incisors, canine, two
// premolars, molars. Seen from the front the arch turns away, so each tooth
// shows narrower than the one before it: the central incisors widest, about
// 1.4 times the laterals. The four lower incisors are narrow and nearly
// equal.
constexpr double kUpperEdges[] = {0, 16, 28, 40, 50, 58, 65, 70};
constexpr double kLowerEdges[] = {0, 11, 22, 34, 45, 55, 63, 70};
// How rounded each tooth's corners are at the biting edge, in heights of the
// crown's strip: the incisors nearly square, the canine and the premolars
// pointed by their cusp.
constexpr double kUpperCorners[] = {0.05, 0.08, 0.16, 0.13, 0.11, 0.10, 0.10};
constexpr double kLowerCorners[] = {0.03, 0.03, 0.10, 0.10, 0.09, 0.09, 0.09};
// Degrees of arch that span one crown strip height: how a corner's width
// along the arch compares with its height.
constexpr double kDegreesPerHeight = 22.0;

struct Rgb {
  double r, g, b;
};
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scaled(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

void Put(uint8_t *out, Rgb c, int alpha) {
  out[0] = uint8_t(std::lround(std::clamp(c.r, 0.0, 255.0)));
  out[1] = uint8_t(std::lround(std::clamp(c.g, 0.0, 255.0)));
  out[2] = uint8_t(std::lround(std::clamp(c.b, 0.0, 255.0)));
  if (alpha >= 0) out[3] = uint8_t(alpha);
}

constexpr Rgb kEnamel{238, 232, 214};
constexpr Rgb kToothNeck{212, 192, 156};
constexpr Rgb kBitingEdge{196, 200, 206};
constexpr Rgb kGum{204, 112, 114};
// The mouth's dark inside, seen between the crowns' rounded corners.
constexpr Rgb kBetweenTeeth{64, 22, 26};

// A row of teeth: its crowns' boundaries and corners, how much light
// reaches it and how deep the seams between its crowns show. The lower row
// stands back in the upper row's shadow, its narrow incisors crowded close.
struct Row {
  const double *edges;
  const double *corners;
  int count;
  double light;
  double seams;
};
const Row kUpperRow{kUpperEdges, kUpperCorners, int(std::size(kUpperEdges)), 1.0, 1.0};
const Row kLowerRow{kLowerEdges, kLowerCorners, int(std::size(kLowerEdges)), 0.8, 0.3};

// How much of the texel at `side` degrees from the nearest crown boundary
// and h above the biting edge the rounded corner of radius r cuts away: 1
// outside the crown's corner, 0 inside it, soft over a texel or so.
double CornerCut(double side, double h, double r) {
  const double x = side / kDegreesPerHeight;
  if (x >= r || h >= r) return 0.0;
  return SmoothStep(r - 0.02, r + 0.02, std::hypot(r - x, r - h));
}

// One texel of a row of teeth at `angle` degrees from the arch's middle and
// height h above the biting edge (0 at the edge, 1 at the far side of the
// gum margin, gum all the way beyond, darkening as it runs under the lip).
// Each crown is a rounded, softly shaded
// shape: lit in its middle and turning darker toward its sides, where it
// meets its neighbour in a faint seam that deepens only at the gum and at
// the biting edge, with the gum arched over it and a papilla between each
// pair. The row darkens toward the mouth's corners, where it turns away
// from the light. The texture is sampled without filtering down, so every
// detail spans a texel or more: a hard, thin line would draw a grid.
void ToothTexel(uint8_t *out, const Row &row, double angle, double h) {
  int tooth = 0;
  while (tooth + 2 < row.count && angle > row.edges[tooth + 1]) ++tooth;
  const double width = row.edges[tooth + 1] - row.edges[tooth];
  const double t = (angle - row.edges[tooth]) / width;
  const double side = std::min(t, 1.0 - t) * width;  // degrees to the nearest boundary
  const double round = std::sin(M_PI * t);           // 0 at the boundaries, 1 mid-crown
  const double back = row.light * (1.0 - 0.45 * SmoothStep(14.0, 62.0, angle) -
                                   0.2 * SmoothStep(55.0, 70.0, angle));
  // The gum's margin arches up over each crown's middle and comes down in a
  // papilla between crowns.
  const double gumLine = 0.70 + 0.14 * std::sqrt(round);
  if (h > gumLine) {
    const double fold = SmoothStep(gumLine, gumLine + 0.12, h);
    const double shade = 1.0 - 0.35 * SmoothStep(gumLine + 0.15, gumLine + 0.7, h);
    Put(out, Scaled(kGum, back * shade * (0.72 + 0.28 * fold)), 255);
    return;
  }
  const bool incisor = tooth < 2;
  Rgb c = Mix(kEnamel, kToothNeck, SmoothStep(0.25, gumLine, h));
  c = Mix(c, kBitingEdge, (incisor ? 0.8 : 0.4) * SmoothStep(0.14, 0.0, h));
  // Lit in the middle, rounding off toward the sides.
  double shade = 0.80 + 0.20 * std::sqrt(round);
  // The seam between crowns: a texel or two wide, faint where the crowns
  // touch, deeper toward the gum and the biting edge.
  const double seamDepth = row.seams * (0.10 + 0.22 * SmoothStep(gumLine - 0.25, gumLine, h) +
                                        0.22 * SmoothStep(0.25, 0.0, h));
  shade *= 1.0 - seamDepth * SmoothStep(1.8, 0.0, side);
  // Darker at the neck, under the gum's shadow.
  shade *= 1.0 - 0.12 * SmoothStep(gumLine - 0.2, gumLine, h);
  c = Scaled(c, back * shade);
  // The crown's corners at the biting edge are rounded off; the mouth's
  // inside shows between them.
  c = Mix(c, Scaled(kBetweenTeeth, back), CornerCut(side, h, row.corners[tooth]));
  Put(out, c, 255);
}

// One texel of the tongue at `across` (-1 to 1) and `back` (0 at the tip,
// 1 toward the throat): moist pink, a shallow groove down the middle,
// shaded toward the sides and the back.
void TongueTexel(uint8_t *out, double across, double back) {
  const Rgb tongue{206, 104, 108};
  const double groove = 1.0 - 0.12 * std::exp(-across * across / 0.02);
  const double sides = 1.0 - 0.35 * across * across;
  const double depth = 1.0 - 0.55 * SmoothStep(0.2, 1.0, back);
  Put(out, Scaled(tongue, groove * sides * depth), 255);
}

}  // namespace

Image MakeAlphaMask(const std::vector<GridPoint> &grid) {
  const std::vector<GridPoint> outline = FaceOutline(grid);
  // Each segment's fade width, segment i running from point i - 1 to point i.
  std::vector<double> feather(outline.size());
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    feather[i] = SegmentFeather(outline[j], outline[i]);
  Image mask(kMaskSize, kMaskSize, 4);
  for (int y = 0; y < kMaskSize; ++y) {
    for (int x = 0; x < kMaskSize; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      double alpha = 0.0;
      if (Inside(px, py, outline)) {
        alpha = 1.0;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
          alpha = std::min(alpha, SegmentDistance(px, py, outline[j], outline[i]) / feather[i]);
        }
      }
      uint8_t *out = mask.At(x, y);
      out[0] = out[1] = out[2] = 255;
      out[3] = uint8_t(std::lround(255.0 * alpha));
    }
  }
  return mask;
}

Image MakeTeethTexture(bool upper) {
  const int size = 128;
  Image image(size, size, 4);
  for (int y = 0; y < size; ++y) {
    const double v = 1.0 - (y + 0.5) / size;  // texture v, measured upwards
    for (int x = 0; x < size; ++x) {
      const double u = (x + 0.5) / size;
      const double angle = std::abs(u * 140.0 - 70.0);
      uint8_t *out = image.At(x, y);
      if (upper) {
        ToothTexel(out, kUpperRow, angle, teeth::kUpperGumStretch * v);
      } else if (v >= teeth::kLowerTeethV) {
        ToothTexel(out, kLowerRow, angle,
                   teeth::kLowerGumStretch *
                       (1.0 - (v - teeth::kLowerTeethV) / (1.0 - teeth::kLowerTeethV)));
      } else {
        TongueTexel(out, std::clamp((u - 0.5) / 0.45, -1.0, 1.0),
                    1.0 - std::min(1.0, v / teeth::kTongueTopV));
      }
    }
  }
  return image;
}

Image MakeSocketTexture() {
  // The socket's fan puts its centre at the middle of the texture and most
  // of its rim on the texture's border, so the distance from the middle
  // reads as how far into the mouth a point lies: a warm red just inside the
  // lips, falling to near black deep inside. Two rim edges of the fan (top
  // right, bottom left) cut across the texture halfway to its border, and
  // the left corner shares the middle's texel, so the red falls off evenly
  // with the distance (not with its square): those edges keep half the red
  // and the inside is not much darker on the left than on the right.
  const int size = 64;
  const Rgb rim{88, 28, 34}, deep{22, 6, 8};
  Image image(size, size, 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double u = (x + 0.5) / size, v = (y + 0.5) / size;
      const double d = 2.0 * std::max(std::abs(u - 0.5), std::abs(v - 0.5));
      Put(image.At(x, y), Mix(deep, rim, d), -1);
    }
  }
  return image;
}

}  // namespace datagen
