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

}  // namespace

std::optional<HeadPlacement> EyesOnEyes(Point faceLeft, Point faceRight, Point headLeft,
                                        Point headRight) {
  const double headEyes = std::hypot(headRight.x - headLeft.x, headRight.y - headLeft.y);
  if (!(headEyes > 0)) return std::nullopt;
  const double faceEyes = std::hypot(faceRight.x - faceLeft.x, faceRight.y - faceLeft.y);
  const double size =
      std::clamp(100 * faceEyes / (headEyes * kRenderScale / kRenderSize), kMinSize, kMaxSize);
  const double k = kRenderScale / kRenderSize * size / 100;
  // The renderer puts the rendering's point r (from its centre) at "Coords"
  // + k (r + kCentreShift); the eyes' middle lands on the face's.
  const Point coords{
      (faceLeft.x + faceRight.x) / 2 - k * ((headLeft.x + headRight.x) / 2 + kCentreShiftX),
      (faceLeft.y + faceRight.y) / 2 - k * ((headLeft.y + headRight.y) / 2 + kCentreShiftY)};
  return HeadPlacement{
      {WholePixelCorner(coords.x, k, kCentreShiftX), WholePixelCorner(coords.y, k, kCentreShiftY)},
      size};
}

std::optional<HeadPlacement> HeadOnFace(const std::vector<Point> &face) {
  std::optional<std::vector<Point>> frontal = FrontalPoints();
  if (!frontal || face.size() != frontal->size()) return std::nullopt;
  return EyesOnEyes(face[VSK_FP_LEFT_EYE_CENTRE], face[VSK_FP_RIGHT_EYE_CENTRE],
                    (*frontal)[VSK_FP_LEFT_EYE_CENTRE], (*frontal)[VSK_FP_RIGHT_EYE_CENTRE]);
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
  if (head) scene.params.push_back({"Size", head->size});
  Step render;
  render.kind = StepKind::kRender;
  Step press;
  press.kind = StepKind::kPress;
  press.param = "Export to GIF...";
  scene.steps = {render, press};
  return scene;
}

}  // namespace mqhost
