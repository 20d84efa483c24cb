#include "furrow_pictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <visagekit/feature_points.h>

#include "frontal_grids.h"
#include "frontal_projection.h"
#include "lookup_tables.h"
#include "textures.h"

namespace datagen::furrow {
namespace {

// How fast the chroma factors the engine applies in a fold's shadow rise as
// it darkens.
constexpr double kRedRise = 1.5, kYellowRise = 2.5;

struct Line {
  std::vector<Vec3> points;  // model x, y (z unused), drawn as given and mirrored unless `across`
  bool across;               // one line across the midline, not mirrored
  // Above 0: not a furrow but a soft band that this share of the depth
  // lightens (Shading::kLitBand).
  double lit = 0;
};

enum class Shading {
  kFoldLitAbove,   // a crease, the lit bulge above it, a soft shadow below
  kFoldLitAround,  // a crease between two lit bulges (between the brows, chin, eye corners)
  kLitBand,        // a soft band of light, no crease
};

struct Style {
  const char *name;  // without ".png"
  double depth;      // darkest lightness change in the crease (share of full lightness)
  double width;      // the crease's standard deviation, pixels
  std::vector<Line> lines;
  Shading shading;
  bool perSide = false;  // one picture per side, each with its own side's lines
  // How fast the chroma factors rise as the shadow darkens or a lit band
  // lightens (see kRedRise).
  double redRise = kRedRise, yellowRise = kYellowRise;
  // How far the folds keep clear of the alpha mask's fade, in pixels (see
  // kMaskMargin); 0: no margin.
  int edgeMargin = 0;
};

// Where the light under a risen brow falls (model units above the brow
// line) and how much it lightens, as a share of the folds' depth.
constexpr double kUnderBrow = -0.12, kUnderBrowLight = 1.5;
// The forehead's folds: shallow and soft, a skin crease rather than a
// drawn stroke (a narrow deep crease reads as a pen line on a darker face).
constexpr double kForeheadDepth = 0.058, kForeheadWidth = 3.6;
// How fast both chroma factors rise in the shadow of the folds over and
// between the brows and at the nose's root: alike, so that the shadow keeps
// the skin's own hue, and slowly. The skin there is often the palest of the
// face, its chroma nearly nothing, and a shadow warmed toward yellow more
// reads olive-grey there; on a ruddy forehead a shadow warmed toward red
// more, or fast, draws the crease as a red stroke.
constexpr double kBrowChromaRise = 2.0;
// The frown's fold, long and soft but as deep as a soft crease may be (on a
// pale face a shallower one hardly shows), and the nose root's, broad and
// shallow.
constexpr double kFrownDepth = 0.08, kFrownWidth = 3.0;
constexpr double kNoseRootDepth = 0.045, kNoseRootWidth = 3.2;
// A lit band's width, in widths of its style's folds.
constexpr double kLitBandWidth = 1.6;

// A fold that follows the brow at `above` model units over it, from x0 to
// x1 (left side), half as arched as the brow.
Line BrowFold(const BrowLine &brow, double x0, double x1, double above) {
  Line line{{}, false};
  const double level = brow.HeightAt(0.5 * (x0 + x1));
  for (double x = x0; x <= x1 + 1e-9; x += 0.04) {
    line.points.push_back({x, 0.5 * brow.HeightAt(x) + 0.5 * level + above, 0});
  }
  return line;
}

// Two folds in the skin the frontalis gathers above the brow, below where
// the hair of many faces starts (lower at the temples), and the light that
// reaches under the brow it raises: the rows of skin under a brow stretch
// as it rises, and on a face whose thick brow sits close over the eye they
// hold the brow's lower edge and its shadow, which would stretch into a
// dark smear under the risen brow.
std::vector<Line> ForeheadFolds(const BrowLine &brow, double x0, double x1, double first,
                                double second, double litFrom, double litTo) {
  std::vector<Line> lines;
  for (const double above : {first, second}) lines.push_back(BrowFold(brow, x0, x1, above));
  Line under = BrowFold(brow, litFrom, litTo, kUnderBrow);
  under.lit = kUnderBrowLight;
  lines.push_back(under);
  return lines;
}

// How far the folds over and between the brows keep clear of the alpha
// mask's fade, in pixels. The face fades into what lies behind the head
// there, and a fold's shadow seen through it reads as a grey-blue smudge
// over the backdrop; the fitted face's mask and fold pictures are warped
// by different points, so the fold keeps a margin from the fade.
constexpr int kMaskMargin = 8;
// The inner forehead's folds keep twice that margin: the upper one runs
// under the middle of the hairline, which a face with a low hairline brings
// down close over it, and right beside the fade a fold's shadow is no
// better than in it: on a pale face it darkens the skin grey, and next to
// the fade's blue-tinted rim it reads as a light-blue streak. (The outer
// folds end by the temples, and as wide a margin there left little of
// them.)
constexpr int kHairlineMargin = 2 * kMaskMargin;

// A style of the folds over and between the brows, whose shadows keep the
// skin's hue (kBrowChromaRise) and which keep clear of the face's edge.
Style BrowStyle(const char *name, double depth, double width, std::vector<Line> lines,
                Shading shading, bool perSide, int edgeMargin = kMaskMargin) {
  return {name,    depth,           width,           std::move(lines), shading,
          perSide, kBrowChromaRise, kBrowChromaRise, edgeMargin};
}

Style StyleOf(Kind kind, const BrowLine &brow) {
  switch (kind) {
    // Two soft creases (see kForeheadDepth), 0.11 and 0.25 over the brow
    // (0.12 and 0.27 toward the middle): the second sits that high so that
    // the wide creases stay two folds rather than merge into one broad
    // shadow. The outer ones, and the light under the brow, end well short
    // of the temples, where the face fades out (see kMaskMargin).
    case kForehead:
      return BrowStyle("forehead_outer", kForeheadDepth, kForeheadWidth,
                       ForeheadFolds(brow, -0.82, -0.42, 0.11, 0.25, -0.92, -0.52),
                       Shading::kFoldLitAbove, true);
    case kForeheadInner:
      return BrowStyle("forehead_inner", kForeheadDepth, kForeheadWidth,
                       ForeheadFolds(brow, -0.60, 0.10, 0.12, 0.27, -0.62, -0.18),
                       Shading::kFoldLitAbove, true, kHairlineMargin);
    case kFrown:
      // Long: a short, wide stroke, faded at both ends, reads as a brown
      // spot between the brows rather than a fold. Soft (see kFrownDepth): a deep
      // narrow one reads as a dark bar beside the brow's end.
      return BrowStyle("frown", kFrownDepth, kFrownWidth,
                       {{{{-0.10, 0.52, 0}, {-0.12, 0.72, 0}, {-0.145, 0.92, 0}}, false}},
                       Shading::kFoldLitAround, true);
    case kNoseRoot:
      // Either side of the nose's ridge, not over it: the ridge is the
      // highlight of many faces, whose near-white a fold can only darken
      // grey (olive beside the skin), while the skin a real fold shades
      // there would show its own red. Broad and shallow: on a turned head
      // the far side's folds narrow into hard lines.
      return BrowStyle("nose_root", kNoseRootDepth, kNoseRootWidth,
                       {{{{-0.19, 0.440, 0}, {-0.11, 0.455, 0}, {-0.03, 0.460, 0}}, false},
                        {{{-0.17, 0.518, 0}, {-0.09, 0.528, 0}, {-0.03, 0.532, 0}}, false}},
                       Shading::kFoldLitAbove, false);
    case kSmileFolds:
      // A soft fold from above the nose wing round the mouth corner, a
      // little outside it, ending level with the corner: a thin dark line
      // reads as a crack in the skin once the corner moves. The cheek
      // bulges over it, lit, and the skin toward the lip lies in its soft
      // shadow (drawn upward, so that the cheek lies above the line). A
      // deep dark line with no lit cheek beside it reads as a grey streak
      // on a pale face and as a second line beside a smiling photo's own
      // fold.
      return {
          "smile_folds",
          0.09,
          3.6,
          {{{{-0.51, -0.84, 0}, {-0.46, -0.66, 0}, {-0.39, -0.48, 0}, {-0.30, -0.30, 0}}, false}},
          Shading::kFoldLitAbove};
    case kChin:
      // The chin's ball bunches up as the muscle pushes the lower lip up:
      // one broad, shallow fold lit on both sides, across the ball's upper
      // part, well below the lip; each side apart, so that a one-sided
      // muscle keeps its own (the other side's half, left still beside the
      // risen one, would make a V groove). The fold runs level into the
      // middle, where the two halves meet without a kink.
      // Right under the lip, or narrow and deep, the fold's shadow, its
      // chroma raised, reads as a painted brown dash on a darker face.
      // Short creases on the chin itself, a few pixels long on most photos,
      // read as smudges, not as skin.
      return {"chin",
              0.08,
              3.2,
              {{{{-0.38, -1.26, 0}, {-0.19, -1.34, 0}, {0.0, -1.35, 0}}, false}},
              Shading::kFoldLitAround,
              true};
    default:
      // The crow's feet end well inside the face's outline, which on a narrow
      // face lies little beyond the eye; they are creases of the skin the
      // squint gathers, shaded as folds (a dark groove reads as a drawn
      // whisker on a small or dark face).
      return {"eye_corners",
              0.08,
              1.8,
              {{{{-0.90, 0.44, 0}, {-1.02, 0.50, 0}}, false},
               {{{-0.91, 0.38, 0}, {-1.03, 0.38, 0}}, false},
               {{{-0.90, 0.32, 0}, {-1.01, 0.25, 0}}, false}},
              Shading::kFoldLitAround};
  }
}

// Model (x, y) to pixels of the face picture, as the frontal grid projects.
struct PictureFrame {
  double scale;
  GridPoint operator()(Vec3 p) const {
    return {255.5 + scale * p.x, 256.5 - scale * (p.y - kViewCentreY)};
  }
};

PictureFrame FrameOfPicture() {
  constexpr double kFar = 4.0;
  return {(ProjectFrontal({kFar, kViewCentreY, 0}, kRenderSize).x + 0.5) / kFar};
}

double Gauss(double d, double sigma) { return std::exp(-d * d / (2 * sigma * sigma)); }

// The lightness change (in units of the depth) at signed distance d from a
// fold's crease, d > 0 above it (toward the picture's top, or to the left
// of an upright fold drawn upward).
double FoldShade(Shading shading, double d, double sigma) {
  if (shading == Shading::kLitBand) return Gauss(d, sigma);
  const double crease = -Gauss(d, sigma);
  if (shading == Shading::kFoldLitAround)
    return crease + 0.25 * Gauss(std::fabs(d) - 2.2 * sigma, 1.3 * sigma);
  return crease + 0.3 * Gauss(d - 2.2 * sigma, 1.3 * sigma) -
         0.25 * Gauss(d + 2.2 * sigma, 1.6 * sigma);
}

// Adds one polyline's shading by FoldShade, times `weight`, to the sum per
// pixel `fold`; it fades out over the first and last quarter of the line.
void Stroke(std::vector<float> &fold, const std::vector<GridPoint> &pts, double sigma,
            Shading shading, double weight) {
  double total = 0;
  std::vector<double> at{0};
  for (size_t i = 1; i < pts.size(); ++i)
    at.push_back(total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y));
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const GridPoint &p : pts)
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  const double margin = 9 * sigma;
  for (int y = std::max(0, int(y0 - margin)); y <= std::min(kRenderSize - 1, int(y1 + margin));
       ++y) {
    for (int x = std::max(0, int(x0 - margin)); x <= std::min(kRenderSize - 1, int(x1 + margin));
         ++x) {
      double best = 1e18, along = 0, side = 1;
      for (size_t i = 1; i < pts.size(); ++i) {
        const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
        const double len2 = dx * dx + dy * dy;
        const double t =
            std::clamp(((x - pts[i - 1].x) * dx + (y - pts[i - 1].y) * dy) / len2, 0.0, 1.0);
        const double d2 =
            std::pow(x - pts[i - 1].x - t * dx, 2) + std::pow(y - pts[i - 1].y - t * dy, 2);
        if (d2 < best) {
          best = d2, along = (at[i - 1] + t * std::sqrt(len2)) / total;
          side = dx * (y - pts[i - 1].y) - dy * (x - pts[i - 1].x) > 0 ? -1 : 1;
        }
      }
      const double ends = SmoothStep(0.0, 0.25, along) * SmoothStep(1.0, 0.75, along);
      fold[size_t(y) * kRenderSize + x] +=
          float(weight * ends * FoldShade(shading, side * std::sqrt(best), sigma));
    }
  }
}

// The least of a picture's values (kRenderSize square) within `margin`
// pixels along its rows, or along its columns.
std::vector<float> LeastNearby(const std::vector<float> &values, bool alongRows, int margin) {
  const auto at = [](int x, int y) { return size_t(y) * kRenderSize + x; };
  std::vector<float> least(values.size());
  for (int y = 0; y < kRenderSize; ++y) {
    for (int x = 0; x < kRenderSize; ++x) {
      const int c = alongRows ? x : y;
      float a = 1.f;
      for (int i = std::max(0, c - margin); i <= std::min(kRenderSize - 1, c + margin); ++i)
        a = std::min(a, values[alongRows ? at(i, y) : at(x, i)]);
      least[at(x, y)] = a;
    }
  }
  return least;
}

// The share of a fold's shading each pixel keeps: a smooth step of the
// least alpha of the face's mask (drawn on the same picture and grid)
// within `margin` pixels, all of it where the mask is opaque all round,
// none where it is clear anywhere that near.
std::vector<float> RoomInsideTheMask(const Image &mask, int margin) {
  if (mask.width != kRenderSize || mask.height != kRenderSize || mask.channels != 4)
    throw std::logic_error("the alpha mask and the fold pictures differ in size");
  std::vector<float> alpha(size_t(kRenderSize) * kRenderSize);
  for (size_t k = 0; k < alpha.size(); ++k) alpha[k] = mask.pixels[k * 4 + 3] / 255.f;
  std::vector<float> least = LeastNearby(LeastNearby(alpha, true, margin), false, margin);
  for (float &a : least) a = float(SmoothStep(0.0, 1.0, a));
  return least;
}

// Whether a line is drawn, and mirrored, for a picture of `side`.
bool DrawnFor(const Line &line, bool perSide, Side side, double mirror) {
  if (line.across) return mirror > 0;
  if (!perSide || side == Side::kMiddle) return true;
  return (mirror > 0) == (side == Side::kLeft);
}

// The encoded chroma ratio r that the engine applies at full strength as the
// factor 1 + (r - 1) / 2 = f.
double RatioOfFactor(double f) { return 2.0 * f - 1.0; }

// The encoding of a fold's lightness change (see the header): where a
// fold's bulge is lit the chroma stays, since a more saturated rim beside
// the crease would draw the fold as a line. A lit band (bandLight of the
// change, kLitBand) raises the chroma as a shadow does: it lightens the
// lower edge of a brow that its muscle stretches, whose dark hair, lighter
// with its chroma kept, reads as a grey smear rather than skin.
std::array<uint8_t, 3> EncodeFold(const Style &style, double lightnessChange, double bandLight) {
  const double rise = std::max(0.0, -lightnessChange) + std::max(0.0, bandLight);
  return Encode(lightnessChange, RatioOfFactor(1.0 + style.redRise * rise),
                RatioOfFactor(1.0 + style.yellowRise * rise));
}

}  // namespace

std::array<uint8_t, 3> Encode(double lightnessChange, double redRatio, double yellowRatio) {
  const double l = std::clamp(lightnessChange, -0.36, 0.36) / 0.72 * 200 + 128;
  const auto chroma = [](double r) { return (0.5 * std::clamp(r, 0.5, 1.5) - 0.5) * 140 + 128; };
  const auto byte = [](double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); };
  return {byte(l), byte(chroma(redRatio)), byte(chroma(yellowRatio))};
}

std::string PictureName(Kind kind, Side side, const BrowLine &brow) {
  const Style style = StyleOf(kind, brow);
  std::string name = style.name;
  if (style.perSide && side != Side::kMiddle) name += side == Side::kLeft ? "_L" : "_R";
  return name + ".png";
}

Canvas CanvasOf(const GenericHead &generic) {
  Canvas canvas{FacePictureGrid(generic), BrowLineOf(generic), {}};
  canvas.alphaMask = MakeAlphaMask(canvas.grid);
  return canvas;
}

FurrowPicture Draw(Kind kind, Side side, const Canvas &canvas) {
  const Style style = StyleOf(kind, canvas.brow);
  const PictureFrame frame = FrameOfPicture();
  const size_t pixels = size_t(kRenderSize) * kRenderSize;
  // Per pixel: the sum of the lines' shading, in units of the depth, and
  // the lit bands' share of it.
  std::vector<float> fold(pixels, 0.f), band(pixels, 0.f);
  for (const Line &line : style.lines) {
    for (const double mirror : {1.0, -1.0}) {
      if (!DrawnFor(line, style.perSide, side, mirror)) continue;
      std::vector<GridPoint> pts;
      for (const Vec3 &p : line.points) pts.push_back(frame({mirror * p.x, p.y, 0}));
      // Drawn in the left line's direction, so that "above" stays above.
      if (mirror < 0) std::reverse(pts.begin(), pts.end());
      if (line.lit > 0)
        Stroke(band, pts, kLitBandWidth * style.width, Shading::kLitBand, line.lit);
      else
        Stroke(fold, pts, style.width, style.shading, 1.0);
    }
  }
  const std::vector<float> room = style.edgeMargin > 0
                                      ? RoomInsideTheMask(canvas.alphaMask, style.edgeMargin)
                                      : std::vector<float>(pixels, 1.f);
  for (size_t k = 0; k < pixels; ++k) fold[k] = (fold[k] + band[k]) * room[k], band[k] *= room[k];
  FurrowPicture picture{PictureName(kind, side, canvas.brow), Image(kRenderSize, kRenderSize, 4),
                        canvas.grid};
  // Few distinct encodings occur; each goes through the table once.
  std::unordered_map<uint32_t, std::array<uint8_t, 3>> rgbOf;
  for (size_t k = 0; k < pixels; ++k) {
    const std::array<uint8_t, 3> lab =
        EncodeFold(style, style.depth * fold[k], style.depth * band[k]);
    const uint32_t key = lab[0] | lab[1] << 8 | lab[2] << 16;
    auto it = rgbOf.find(key);
    if (it == rgbOf.end()) {
      std::array<uint8_t, 3> rgb;
      LabToRgbBytes(lab.data(), rgb.data());
      it = rgbOf.emplace(key, rgb).first;
    }
    uint8_t *px = &picture.image.pixels[k * 4];
    px[0] = it->second[0], px[1] = it->second[1], px[2] = it->second[2], px[3] = 255;
  }
  return picture;
}

std::array<bool, 66> Landmarks(Kind kind) {
  std::vector<int> points;
  switch (kind) {
    case kForehead:
    case kForeheadInner: {
      // The forehead's folds reach out toward the temples and up toward the
      // hairline, where the face fades out. Steered by all the points, as
      // the alpha mask is, they keep on every face the room from its fade
      // that RoomInsideTheMask leaves them on the picture; steered by the
      // brows and the eyes alone, the outer folds of a face whose forehead
      // the fit narrows slid into the fade at the temple.
      std::array<bool, 66> all;
      all.fill(true);
      return all;
    }
    case kFrown:
    case kNoseRoot:
      points = {VSK_FP_LEFT_BROW_INNER, VSK_FP_LEFT_BROW_4, VSK_FP_LEFT_EYE_INNER_CORNER,
                VSK_FP_LEFT_EYE_CENTRE, VSK_FP_NOSE_ROOT,   VSK_FP_NOSE_TIP};
      break;
    case kSmileFolds:
      points = {VSK_FP_LEFT_NOSE_WING,    VSK_FP_LEFT_NOSTRIL,
                VSK_FP_LEFT_MOUTH_CORNER, VSK_FP_LEFT_UPPER_LIP_PEAK,
                VSK_FP_LEFT_CHEEK,        VSK_FP_LEFT_EYE_CENTRE,
                VSK_FP_NOSE_TIP};
      break;
    case kChin:
      points = {VSK_FP_LOWER_LIP_BOTTOM, VSK_FP_LEFT_LOWER_LIP, VSK_FP_LEFT_MOUTH_CORNER,
                VSK_FP_LEFT_JAW_3,       VSK_FP_CHIN,           VSK_FP_LOWER_INNER_LIP};
      break;
    default:
      points = {VSK_FP_LEFT_EYE_OUTER_CORNER, VSK_FP_LEFT_EYE_INNER_CORNER,
                VSK_FP_LEFT_EYE_CENTRE,       VSK_FP_LEFT_BROW_OUTER,
                VSK_FP_LEFT_OUTLINE_1,        VSK_FP_LEFT_CHEEK_OUTER};
      break;
  }
  // Both sides steer, so that either side's picture fits the face alike.
  std::array<bool, 66> flags{};
  for (const int p : points) flags[p] = flags[VSK_MIRROR_POINT[p]] = true;
  return flags;
}

}  // namespace datagen::furrow
