#include "builtin_animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>

#include "effect_host/services.h"
#include "image_io.h"
#include "puppet_lib/puppet_lib.h"
#include "visagekit/feature_points.h"
#include "visagekit/visagekit.h"
#include "vnr_lib/vnr_lib.h"

namespace mqhost {
namespace {

// The effect's head rendering is kRenderSize pixels a side; the avatar
// renderer scales it by kRenderScale / kRenderSize x "Size" / 100 and puts
// its centre at "Coords" plus kCentreShift x the scale.
constexpr double kRenderSize = 512;
constexpr double kRenderScale = PUPPET_PLACE_SCALE;
constexpr double kCentreShiftX = -double(PUPPET_PLACE_SHIFT_X) / PUPPET_PLACE_SHIFT_DIVISOR;
constexpr double kCentreShiftY = double(PUPPET_PLACE_SHIFT_Y) / PUPPET_PLACE_SHIFT_DIVISOR;
// The model turns about its origin, which the renderer's camera (1 degree
// of field, 400 units away, 0.15 below the origin's level) shows about 11
// pixels above the rendering's middle; in the projection's whole pixels,
// which the frontal grid follows, the turn by "OZ" turns the head's points
// about this point, from the rendering's centre (measured by turning a head
// 10 degrees: -0.8 to -1.3 across, -9.6 to -9.9 down).
constexpr Point kRollCentre{-1, -10};
// "Size": the slider's range.
constexpr double kMinSize = 10, kMaxSize = 500;
// "Total amount" scales every muscle but the jaw, the eyelids and the gaze;
// its default, 0, would leave the smile without effect.
constexpr double kTotalAmount = 100;

// The feature points of the face the effect builds its head from, found with
// the detection settings the effect itself uses.
std::optional<std::vector<Point>> PhotoPoints(const std::string &path) {
  Image photo;
  try {
    photo = LoadImage(path);
  } catch (const std::exception &) {
    return std::nullopt;
  }
  if (VSK_Initialize("") != VSK_OK) return std::nullopt;
  VSK_SetFaceDetectionParameters(true, true, 384);
  VSK_SetFaceDetectionThreshold(5);
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  if (VSK_LoadImageFromBuffer(&image, photo.rgba.data(), photo.width, photo.height, photo.width * 4,
                              VSK_MODE_RGBA32) != VSK_OK)
    return std::nullopt;
  TPointi points[VSK_FEATURE_POINT_COUNT] = {};
  int32_t found = VSK_DetectAvatarFeatures(image, points, VSK_FEATURE_POINT_COUNT);
  VSK_FreeImage(image);
  if (found != PUPPET_OK) return std::nullopt;
  std::vector<Point> face;
  for (const TPointi &p : points) face.push_back({double(p.x), double(p.y)});
  return face;
}

// The frontal grid, in rendering pixels from its centre.
std::optional<std::vector<Point>> FrontalPoints() {
  std::string grid = std::string(EHS_DefaultDataFolder()) + "/Sculpt_res/frontal.grd";
  int32_t count = 0;
  if (VNR_GetGridSizeFromFile(grid.c_str(), &count) != 0 || count != VSK_FEATURE_POINT_COUNT)
    return std::nullopt;
  std::array<float, 2 * VSK_FEATURE_POINT_COUNT> xy{};
  if (VNR_LoadGridFromFile(grid.c_str(), xy.data(), count) != 0) return std::nullopt;
  std::vector<Point> frontal;
  for (int point = 0; point < count; ++point) frontal.push_back({xy[2 * point], xy[2 * point + 1]});
  return frontal;
}

// The avatar renderer places its scaled rendering's corner at c = coord -
// S k / 2 + k shift + 1e-5: the whole pixels by position, the fraction by a
// bilinear shift that softens the picture as much as a blur. The coordinate
// moved by less than half a pixel so that c lies just below a whole pixel
// leaves a fraction of at most kCornerSlack, which the shift's 14-bit weights
// turn into a copy; the slack covers the effect's 16.16 fixed-point "Coords"
// and its 32-bit arithmetic.
double WholePixelCorner(double coord, double k, double shift) {
  constexpr double kBias = 1e-5, kCornerSlack = 0.002;
  const double corner = coord - kRenderSize * k / 2 + k * shift + kBias;
  return coord + (std::round(corner) - kCornerSlack) - corner;
}

// How much each point counts in placing the head. The outline and the jaw
// (points 5 to 21) lie where the face meets the background on the photo but
// on the head's silhouette in its rendering, which are not the same place:
// they do not count. Each eye centre counts as much as the other inner
// points together, so that the eyes, where a misplaced head shows first,
// lie nearest the face's.
std::array<double, VSK_FEATURE_POINT_COUNT> PlacementWeights() {
  const auto inner = [](int p) { return p < VSK_FP_LEFT_JAW_1 || p > VSK_FP_RIGHT_OUTLINE_4; };
  std::array<double, VSK_FEATURE_POINT_COUNT> weights{};
  int others = 0;
  for (int p = 0; p < VSK_FEATURE_POINT_COUNT; ++p) {
    weights[p] = inner(p) ? 1 : 0;
    others += inner(p);
  }
  others -= 2;  // the eye centres themselves
  weights[VSK_FP_LEFT_EYE_CENTRE] = weights[VSK_FP_RIGHT_EYE_CENTRE] = others;
  return weights;
}

}  // namespace

std::optional<HeadPlacement> HeadOnPoints(const std::vector<Point> &face,
                                          const std::vector<Point> &head) {
  if (face.size() != VSK_FEATURE_POINT_COUNT || head.size() != face.size()) return std::nullopt;
  static const std::array<double, VSK_FEATURE_POINT_COUNT> weights = PlacementWeights();
  Point faceMean, headMean;
  double total = 0;
  for (int point = 0; point < VSK_FEATURE_POINT_COUNT; ++point) {
    const double w = weights[point];
    faceMean.x += w * face[point].x, faceMean.y += w * face[point].y;
    headMean.x += w * head[point].x, headMean.y += w * head[point].y;
    total += w;
  }
  faceMean.x /= total, faceMean.y /= total, headMean.x /= total, headMean.y /= total;
  // Least squares about the means: the scale and tilt of the best
  // similarity (so a tilted face keeps its size), then, with the face set
  // upright by that tilt, the scale across alone.
  double along = 0, twist = 0, spread = 0, acrossX = 0, acrossY = 0, acrossSpread = 0;
  for (int point = 0; point < VSK_FEATURE_POINT_COUNT; ++point) {
    const double w = weights[point];
    const double hx = head[point].x - headMean.x, hy = head[point].y - headMean.y;
    const double fx = face[point].x - faceMean.x, fy = face[point].y - faceMean.y;
    along += w * (hx * fx + hy * fy);
    twist += w * (hx * fy - hy * fx);
    spread += w * (hx * hx + hy * hy);
    acrossX += w * hx * fx;
    acrossY += w * hx * fy;
    acrossSpread += w * hx * hx;
  }
  const double similar = std::hypot(along, twist);
  if (!(spread > 0) || !(similar > 0)) return std::nullopt;
  const double cosTilt = along / similar, sinTilt = twist / similar;
  const double across = acrossX * cosTilt + acrossY * sinTilt;
  // The head is rolled by the face's tilt ("OZ" turns it the other way
  // round on the picture, whose rows run down), which moves its mean about
  // kRollCentre.
  const double roll = -std::atan2(sinTilt, cosTilt) * 180 / M_PI;
  const Point fromCentre{headMean.x - kRollCentre.x, headMean.y - kRollCentre.y};
  const Point rolledMean{kRollCentre.x + fromCentre.x * cosTilt - fromCentre.y * sinTilt,
                         kRollCentre.y + fromCentre.x * sinTilt + fromCentre.y * cosTilt};
  // A face turned aside shows its width foreshortened: the frontal head is
  // made no wider than the face, so that it does not spill past its side.
  const double scale = std::min(similar / spread, across / acrossSpread);
  if (!(scale > 0)) return std::nullopt;
  const double size = std::clamp(100 * scale / (kRenderScale / kRenderSize), kMinSize, kMaxSize);
  const double k = kRenderScale / kRenderSize * size / 100;
  // The renderer puts the rolled rendering's point r (from its centre) at
  // "Coords" + k (r + kCentreShift); the head's mean lands on the face's.
  const Point coords{faceMean.x - k * (rolledMean.x + kCentreShiftX),
                     faceMean.y - k * (rolledMean.y + kCentreShiftY)};
  return HeadPlacement{
      {WholePixelCorner(coords.x, k, kCentreShiftX), WholePixelCorner(coords.y, k, kCentreShiftY)},
      size,
      roll};
}

std::optional<HeadPlacement> HeadOnFace(const std::vector<Point> &face) {
  std::optional<std::vector<Point>> frontal = FrontalPoints();
  if (!frontal) return std::nullopt;
  return HeadOnPoints(face, *frontal);
}

Scene BuiltinAnimation(const std::string &photo, int32_t photo_width, int32_t photo_height,
                       const std::string &plugin) {
  using nlohmann::json;
  Scene scene;
  scene.project = "masquer-host " + photo;
  scene.time_scale = 24;
  scene.time_step = 1;
  scene.frames = 48;
  scene.layers.push_back(LayerSource{"photo", photo, "", 0});
  scene.plugin = plugin;
  scene.effect_layer = "photo";
  double scale = std::min(1.0, 320.0 / std::max(photo_width, 1));
  json smile = {{"keys", {{0, 0}, {8, 80}, {16, 0}}}};
  std::optional<std::vector<Point>> face = PhotoPoints(photo);
  std::optional<HeadPlacement> head = face ? HeadOnFace(*face) : std::nullopt;
  json coords =
      head ? json{head->coords.x, head->coords.y} : json{photo_width / 2.0, photo_height / 2.0};
  scene.params = {
      {"Face Layer", "photo"},
      {"Bottom Layer", "photo"},
      {"Coords", coords},
      {"Template Width", std::max(1.0, std::floor(photo_width * scale))},
      {"Template Height", std::max(1.0, std::floor(photo_height * scale))},
      {"Total amount", kTotalAmount},
      {"Zygomatic maj L", smile},
      {"Zygomatic maj R", smile},
      {"Jaw open", {{"keys", {{12, 0}, {21, 60}, {30, 0}}}}},
      {"OY", {{"keys", {{28, 0}, {34, 25}, {41, -25}, {47, 0}}}}},
  };
  if (head) {
    scene.params.push_back({"Size", head->size});
    scene.params.push_back({"OZ", head->roll});
  }
  Step render;
  render.kind = StepKind::kRender;
  Step press;
  press.kind = StepKind::kPress;
  press.param = "Export to GIF...";
  scene.steps = {render, press};
  return scene;
}

}  // namespace mqhost
