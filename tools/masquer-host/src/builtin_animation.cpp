#include "builtin_animation.h"

#include <algorithm>
#include <cmath>

namespace mqhost {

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
  scene.params = {
      {"Face Layer", "photo"},
      {"Bottom Layer", "photo"},
      {"Coords", {photo_width / 2.0, photo_height / 2.0}},
      {"Template Width", std::max(1.0, std::floor(photo_width * scale))},
      {"Template Height", std::max(1.0, std::floor(photo_height * scale))},
      {"Zygomatic maj L", smile},
      {"Zygomatic maj R", smile},
      {"Jaw open", {{"keys", {{12, 0}, {21, 60}, {30, 0}}}}},
      {"OY", {{"keys", {{28, 0}, {34, 25}, {41, -25}, {47, 0}}}}},
  };
  Step render;
  render.kind = StepKind::kRender;
  Step press;
  press.kind = StepKind::kPress;
  press.param = "Export to GIF...";
  scene.steps = {render, press};
  return scene;
}

}  // namespace mqhost
