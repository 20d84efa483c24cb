#include "textures.h"

#include <algorithm>
#include <cmath>

#include <visagekit/feature_points.h>

#include "feature_vertices.h"
#include "frontal_grids.h"
#include "teeth_regions.h"

namespace datagen {
namespace {

// The mask fades to clear over kFeatherAcross pixels inside the outline
// where it runs across the face (chin, forehead) and over kFeatherSides
// where it runs down the sides: a head turned sideways shows its side's
// edge there, which a wide fade blends into the picture below instead of
// drawing it as a hard line. The chin keeps a short fade, so that an open
// jaw does not show the chin below through its own.
constexpr double kFeatherAcross = 10.0;
constexpr double kFeatherSides = 22.0;
// Above the eyes the head narrows to the temples: level with the brows'
// outer ends the outline lies kTempleMargin eye distances beyond them. A
// face turned sideways foreshortens its far temple until the brow's end
// nearly touches the head's edge in the photo, so an outline as wide there
// as at the eyes would reach past the skin onto what lies behind the head.
constexpr double kTempleMargin = 0.08;
// Beside the sides the mask keeps a trace of opacity, kTraceLevel, outside
// the outline: kTraceSides pixels wide beside an upright segment, narrower
// as the segment slants (none beside a level one). A face turned sideways
// folds the fitted head at its far cheek, where the photo's outline lies
// inside the brow's end: the head then takes a few texels from just outside
// the outline. The frontal rendering keeps the colour of a texel only where it
// is not fully clear, so without the trace those texels come out black,
// and the head fitted to that rendering, once it takes the mask again,
// shows them as a dark blot. A level of 3, not 1: the frame taken from
// that rendering weighs each pixel's colour by alpha, and a weighed alpha
// under half a level loses it. So faint a trace shows nowhere else.
constexpr double kTraceSides = 8.0;
constexpr uint8_t kTraceLevel = 3;

// The face's outline: down the left side to the chin and up the right side,
// then an arc over the forehead back to the start. The arc leaves the
// outline's top points as wide as they lie apart and draws in to the
// temples by the brows' height, keeping that narrowing above.
std::vector<GridPoint> FaceOutline(const std::vector<GridPoint> &grid) {
  std::vector<GridPoint> outline;
  for (int p : kOutlinePoints) outline.push_back(grid[p]);
  const GridPoint left = grid[VSK_FP_LEFT_OUTLINE_1], right = grid[VSK_FP_RIGHT_OUTLINE_1];
  // The picture's grid is symmetric, so the left brow's end sets the
  // temples' width on both sides.
  const GridPoint browEnd = grid[VSK_FP_LEFT_BROW_OUTER];
  const double eyes = grid[VSK_FP_RIGHT_EYE_CENTRE].x - grid[VSK_FP_LEFT_EYE_CENTRE].x;
  const double browTop =
      std::min(grid[VSK_FP_LEFT_BROW_MIDDLE].y, grid[VSK_FP_RIGHT_BROW_MIDDLE].y);
  const double cx = 0.5 * (left.x + right.x), cy = 0.5 * (left.y + right.y);
  const double ry = cy - (browTop - 0.6 * eyes);
  // Level with the brows' ends (sine browRise of the arc's angle) the arc
  // lies temple beyond the middle; at the arc's foot it spans the outline.
  // Kept short of the arc's foot and its top, so that the arc stays
  // defined for any grid.
  const double browRise = std::clamp((cy - browEnd.y) / ry, 0.05, 0.95);
  const double temple =
      (cx - browEnd.x + kTempleMargin * eyes) / std::sqrt(1 - browRise * browRise);
  const double foot = 0.5 * (right.x - left.x);
  for (int i = 1; i < 24; ++i) {
    const double a = M_PI * i / 24.0;  // from the right end over the top to the left end
    const double drawIn = std::sqrt(std::min(1.0, std::sin(a) / browRise));
    const double rx = foot + (temple - foot) * drawIn;
    outline.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return outline;
}

// How upright the segment a-b runs: 0 for a level one, 1 for an upright one.
double Upright(GridPoint a, GridPoint b) {
  return std::abs(b.y - a.y) / std::hypot(b.x - a.x, b.y - a.y);
}

// The fade's width along the segment a-b: kFeatherAcross for a level
// segment, kFeatherSides for an upright one.
double SegmentFeather(GridPoint a, GridPoint b) {
  return kFeatherAcross + (kFeatherSides - kFeatherAcross) * Upright(a, b);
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
// premolars, two molars. The strip lies on the arch, so seen from the front
// a crown shows as wide as the sines of its boundaries differ: the upper
// central incisors widest, a lateral about two thirds of one, the canine
// and the premolars narrower still as the arch turns away, the molars wide
// teeth seen nearly edge on at the mouth's corners. The four lower incisors
// are narrow and nearly equal.
constexpr double kUpperEdges[] = {0, 16, 27, 36, 44, 51, 60, 70};
constexpr double kLowerEdges[] = {0, 11, 22, 32, 41, 50, 60, 70};

// What sets one tooth apart from its neighbours: how rounded its corners
// are at the biting edge and how far its cusp points down (both in heights
// of the crown's strip), how much of the neck's warmer colour it takes, how
// much light it catches and how clear its biting edge is. The central
// incisors are the brightest, with square corners and a clear edge; the
// canine is the yellowest, pointed by its cusp.
struct Tooth {
  double corner;
  double cusp;
  double warm;
  double light;
  double clear;
};
constexpr Tooth kUpperCrowns[] = {{0.03, 0.00, 0.00, 1.00, 1.0}, {0.05, 0.00, 0.08, 0.95, 0.8},
                                  {0.06, 0.07, 0.30, 0.92, 0.3}, {0.06, 0.05, 0.22, 0.93, 0.2},
                                  {0.06, 0.04, 0.22, 0.93, 0.2}, {0.06, 0.03, 0.25, 0.92, 0.1},
                                  {0.06, 0.03, 0.25, 0.92, 0.1}};
constexpr Tooth kLowerCrowns[] = {{0.02, 0.00, 0.05, 1.00, 0.6}, {0.02, 0.00, 0.05, 1.00, 0.6},
                                  {0.04, 0.05, 0.25, 0.94, 0.2}, {0.05, 0.04, 0.22, 0.94, 0.1},
                                  {0.05, 0.04, 0.22, 0.94, 0.1}, {0.05, 0.03, 0.25, 0.92, 0.1},
                                  {0.05, 0.03, 0.25, 0.92, 0.1}};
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

// Ivory rather than white: a photo's teeth lie in the mouth's shade, and
// the same teeth go into bright and dim photos alike.
constexpr Rgb kEnamel{240, 222, 192};
constexpr Rgb kToothNeck{214, 184, 146};
// The biting edge of a front tooth lets the mouth's dark through: greyer.
constexpr Rgb kBitingEdge{146, 140, 136};
constexpr Rgb kGum{190, 100, 100};
// The mouth's dark inside, seen between the crowns' rounded corners.
constexpr Rgb kBetweenTeeth{64, 22, 26};
// What the teeth darken toward in the mouth's shade: a warm dark, so that
// shaded ivory turns brown, not olive.
constexpr Rgb kToothShade{58, 30, 28};

// A row of teeth: its crowns' boundaries and characters, how much light
// reaches it, how deep the seams between its crowns show and how far up
// from its biting edge it fades into the mouth's dark (0: not at all). The
// lower row stands back in the upper row's shadow, its narrow incisors
// crowded close.
struct Row {
  const double *edges;
  const Tooth *teeth;
  int count;
  double light;
  double seams;
  double edgeFade;
};
constexpr double kUpperEdgeFade = teeth::kUpperGumStretch * teeth::kUpperEdgeFadeV;
const Row kUpperRow{kUpperEdges, kUpperCrowns, int(std::size(kUpperEdges)),
                    0.96,        1.0,          kUpperEdgeFade};
const Row kLowerRow{kLowerEdges, kLowerCrowns, int(std::size(kLowerEdges)), 0.8, 0.4, 0.0};

// How much of the texel at `side` degrees from the nearest crown boundary
// and h above the biting edge the crown's outline cuts away: its corner of
// radius r rounded off and, for a pointed tooth, its edge rising by up to
// `cusp` from the middle of the crown (`round` 1) toward its sides (0). 1
// outside the crown, 0 inside it, soft over a texel or so.
double EdgeCut(double side, double h, double round, const Tooth &tooth) {
  const double rise = tooth.cusp * (1.0 - round);
  const double pointed = SmoothStep(rise + 0.02, rise - 0.02, h);
  const double r = tooth.corner, x = side / kDegreesPerHeight;
  if (x >= r || h >= r) return pointed;
  return std::max(pointed, SmoothStep(r - 0.02, r + 0.02, std::hypot(r - x, r - h)));
}

// One texel of a row of teeth at `angle` degrees from the arch's middle and
// height h above the biting edge (0 at the edge, 1 at the far side of the
// gum margin, gum all the way beyond, darkening as it runs under the lip).
// Each crown is a rounded, softly shaded shape: lit in its middle, turning
// darker toward its sides and warmer toward its neck, clearer at its biting
// edge. Neighbours meet in a soft seam that is faint across the crowns'
// middle and deepens toward the gum, where the crowns narrow under the
// gum's papilla; the gum arches over each crown. The row darkens toward the
// mouth's corners, where it turns away from the light and into the cheeks'
// shade. The arch foreshortens there, so the texture is squeezed on screen:
// the seams widen with the turn to stay as wide in the picture and fade
// where the crowns are too narrow to carry them. The texture is sampled
// without filtering down, so every detail spans a texel or more: a hard,
// thin line would draw a grid.
void ToothTexel(uint8_t *out, const Row &row, double angle, double h) {
  int index = 0;
  while (index + 2 < row.count && angle > row.edges[index + 1]) ++index;
  const Tooth &tooth = row.teeth[index];
  const double width = row.edges[index + 1] - row.edges[index];
  const double t = (angle - row.edges[index]) / width;
  const double side = std::min(t, 1.0 - t) * width;  // degrees to the nearest boundary
  const double round = std::sin(M_PI * t);           // 0 at the boundaries, 1 mid-crown
  const double turn = std::cos(angle * M_PI / 180.0);
  // The last molars fade into the mouth's dark: a wide opening shows the
  // strip's end, which would otherwise stop the row in a lit, upright edge.
  const double back = row.light * (1.0 - 0.55 * SmoothStep(10.0, 62.0, angle)) *
                      (1.0 - 0.6 * SmoothStep(46.0, teeth::kArchEnd, angle));
  // Past the canine the crowns show only a few pixels wide: they keep their
  // colour and their shade toward the corner but lose the detail that
  // would draw them as stripes.
  const double detail = 1.0 - 0.7 * SmoothStep(26.0, 46.0, angle);
  // The gum's margin arches up over each crown's middle and comes down in a
  // papilla between crowns, nearly level where the crowns show narrow.
  const double gumLine = 0.84 - 0.14 * detail * (1.0 - std::sqrt(round));
  if (h > gumLine) {
    const double fold = SmoothStep(gumLine, gumLine + 0.12, h);
    const double shade = 1.0 - 0.35 * SmoothStep(0.92, 1.47, h);
    Put(out, Scaled(kGum, back * shade * (0.72 + 0.28 * fold)), 255);
    return;
  }
  const double neck = SmoothStep(gumLine - 0.35, gumLine, h);
  Rgb c = Mix(kEnamel, kToothNeck, std::min(1.0, tooth.warm + (1.0 - tooth.warm) * neck));
  c = Mix(c, kBitingEdge, 0.5 * tooth.clear * (0.4 + 0.6 * round) * SmoothStep(0.14, 0.0, h));
  // Lit in the middle of its face, rounding off toward its sides and ends;
  // the half turned away from the arch's middle a little darker.
  const double face =
      std::pow(round, 0.7) * SmoothStep(0.0, 0.25, h) * SmoothStep(gumLine, gumLine - 0.35, h);
  double shade = 1.0 - detail * (0.14 * (1.0 - face) + 0.08 * t * (1.0 - turn));
  // The seam between crowns, as wide on screen wherever the arch turns.
  const double seamDepth =
      row.seams * detail *
      (0.04 + 0.22 * SmoothStep(gumLine - 0.3, gumLine, h) + 0.08 * SmoothStep(0.2, 0.0, h));
  shade *= 1.0 - seamDepth * SmoothStep(2.2, 0.0, side * turn);
  // Darker toward the neck, in the lip's and the gum's shadow, and toward
  // the biting edge, where the mouth's dark shows through.
  shade *= 1.0 - 0.4 * SmoothStep(0.2, gumLine, h);
  shade *= 1.0 - 0.25 * SmoothStep(0.3, 0.0, h);
  c = Mix(kToothShade, c, back * tooth.light * shade);
  // The crown's outline at the biting edge; what lies behind shows dimly
  // between the crowns, softened, since it may as well be the other row.
  c = Mix(c, Scaled(kBetweenTeeth, back), 0.45 * detail * EdgeCut(side, h, round, tooth));
  // The upper row's last texels fade into the mouth's dark (see
  // teeth::kUpperEdgeFadeV): a crown that only just reaches past a lip
  // shows a pixel of them, not of lit enamel.
  if (row.edgeFade > 0.0) c = Mix(c, Scaled(kBetweenTeeth, back), SmoothStep(row.edgeFade, 0.0, h));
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
  // Each segment's fade and trace widths, segment i running from point
  // i - 1 to point i.
  std::vector<double> feather(outline.size()), trace(outline.size());
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    feather[i] = SegmentFeather(outline[j], outline[i]);
    trace[i] = kTraceSides * Upright(outline[j], outline[i]);
  }
  Image mask(kRenderSize, kRenderSize, 4);
  for (int y = 0; y < kRenderSize; ++y) {
    for (int x = 0; x < kRenderSize; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const bool inside = Inside(px, py, outline);
      double alpha = inside ? 1.0 : 0.0;
      bool traced = false;
      for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const double d = SegmentDistance(px, py, outline[j], outline[i]);
        if (inside) alpha = std::min(alpha, d / feather[i]);
        traced = traced || d < trace[i];
      }
      uint8_t *out = mask.At(x, y);
      out[0] = out[1] = out[2] = 255;
      out[3] = inside ? uint8_t(std::lround(255.0 * alpha)) : traced ? kTraceLevel : 0;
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
      const double angle = std::abs(u * (2.0 * teeth::kArchEnd) - teeth::kArchEnd);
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
  // lips, falling to a dark red deep inside. Two rim edges of the fan (top
  // right, bottom left) cut across the texture halfway to its border, and
  // the left corner shares the middle's texel, so the red falls off evenly
  // with the distance (not with its square): those edges keep three
  // quarters of the rim's red and the inside is not much darker on the left
  // than on the right. The middle keeps half of it: the left corner takes
  // its colour, and a near black there showed as a black wedge in a turned
  // head's left mouth corner where the right one is dark red.
  const int size = 64;
  const Rgb rim{88, 28, 34}, deep{44, 12, 15};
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
