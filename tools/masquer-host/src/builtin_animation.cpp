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

struct Point {
  double x = 0, y = 0;
};

// The left and right eye centres, as the image shows them.
struct Eyes {
  Point left, right;
  Point Middle() const { return {(left.x + right.x) / 2, (left.y + right.y) / 2}; }
  double Distance() const { return std::hypot(right.x - left.x, right.y - left.y); }
};

// The eyes of the face the effect builds its head from, found with the
// detection settings the effect itself uses.
std::optional<Eyes> PhotoEyes(const std::string &path) {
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
  if (VSK_LoadImageFromBuffer(&image, photo.rgba.data(), photo.width, photo.height,
                              photo.width * 4, VSK_MODE_RGBA32) != VSK_OK)
    return std::nullopt;
  TPointi points[VSK_FEATURE_POINT_COUNT] = {};
  int32_t found = VSK_DetectAvatarFeatures(image, points, VSK_FEATURE_POINT_COUNT);
  VSK_FreeImage(image);
  if (found != PUPPET_OK) return std::nullopt;
  const TPointi &l = points[VSK_FP_LEFT_EYE_CENTRE], &r = points[VSK_FP_RIGHT_EYE_CENTRE];
  return Eyes{{double(l.x), double(l.y)}, {double(r.x), double(r.y)}};
}

// The eyes of the frontal grid, in rendering pixels from its centre.
std::optional<Eyes> FrontalEyes() {
  std::string grid = std::string(EHS_DefaultDataFolder()) + "/Sculpt_res/frontal.grd";
  int32_t count = 0;
  if (VNR_GetGridSizeFromFile(grid.c_str(), &count) != 0 || count != VSK_FEATURE_POINT_COUNT)
    return std::nullopt;
  std::array<float, 2 * VSK_FEATURE_POINT_COUNT> xy{};
  if (VNR_LoadGridFromFile(grid.c_str(), xy.data(), count) != 0) return std::nullopt;
  auto at = [&](int point) { return Point{xy[2 * point], xy[2 * point + 1]}; };
  return Eyes{at(VSK_FP_LEFT_EYE_CENTRE), at(VSK_FP_RIGHT_EYE_CENTRE)};
}

struct HeadPlacement {
  Point coords;
  double size = 0;
};

// "Coords" and "Size" that put the rendering's eyes on the photo's.
std::optional<HeadPlacement> HeadOnFace(const std::string &photo) {
  std::optional<Eyes> frontal = FrontalEyes();
  if (!frontal || frontal->Distance() <= 0) return std::nullopt;
  std::optional<Eyes> face = PhotoEyes(photo);
  if (!face) return std::nullopt;
  double size = 100 * face->Distance() / (frontal->Distance() * kRenderScale / kRenderSize);
  size = std::clamp(size, kMinSize, kMaxSize);
  const double k = kRenderScale / kRenderSize * size / 100;
  const Point eyes = face->Middle(), grid = frontal->Middle();
  const Point coords{eyes.x - k * (grid.x + kCentreShiftX), eyes.y - k * (grid.y + kCentreShiftY)};
  return HeadPlacement{coords, size};
}

}  // namespace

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
  std::optional<HeadPlacement> head = HeadOnFace(photo);
  json coords = head ? json{head->coords.x, head->coords.y}
                     : json{photo_width / 2.0, photo_height / 2.0};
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
