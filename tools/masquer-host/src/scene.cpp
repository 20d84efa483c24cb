#include "scene.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "effect_host/effect_api.h"

namespace mqhost {
namespace {

using nlohmann::json;

std::string Resolve(const std::string &base_dir, const std::string &path) {
  if (path.empty() || path.front() == '/' || base_dir.empty()) return path;
  return base_dir + "/" + path;
}

int32_t FourCharCode(const std::string &text) {
  if (text.size() != 4) throw std::runtime_error("appl_id must have four characters: \"" + text + "\"");
  return PF_FOURCC(text[0], text[1], text[2], text[3]);
}

LayerSource ParseLayer(const json &j, const std::string &base_dir) {
  LayerSource layer;
  layer.name = j.at("name").get<std::string>();
  if (j.contains("file")) layer.file = Resolve(base_dir, j.at("file").get<std::string>());
  if (j.contains("sequence")) layer.sequence = Resolve(base_dir, j.at("sequence").get<std::string>());
  layer.first = j.value("first", 0);
  if (layer.file.empty() == layer.sequence.empty())
    throw std::runtime_error("layer \"" + layer.name + "\" needs one of \"file\" and \"sequence\"");
  return layer;
}

int32_t ParseModifiers(const json &list) {
  int32_t bits = 0;
  for (const auto &m : list) {
    std::string name = m.get<std::string>();
    if (name == "ctrl") bits |= PF_Mod_CMD_CTRL_KEY;
    else if (name == "shift") bits |= PF_Mod_SHIFT_KEY;
    else if (name == "alt") bits |= PF_Mod_OPT_ALT_KEY;
    else throw std::runtime_error("unknown modifier \"" + name + "\" (ctrl, shift, alt)");
  }
  return bits;
}

Step ParseStep(const json &j) {
  Step step;
  step.frame = j.value("frame", 0);
  if (j.contains("render")) {
    step.kind = StepKind::kRender;
    const json &r = j.at("render");
    if (r.is_object()) {
      step.first = r.value("first", 0);
      step.count = r.value("count", -1);
    } else if (!(r.is_string() && r.get<std::string>() == "all")) {
      throw std::runtime_error("\"render\" takes \"all\" or {\"first\", \"count\"}");
    }
  } else if (j.contains("press")) {
    step.kind = StepKind::kPress;
    step.param = j.at("press").get<std::string>();
  } else if (j.contains("change")) {
    step.kind = StepKind::kChange;
    step.param = j.at("change").get<std::string>();
    step.value = j.at("value");
  } else if (j.contains("key")) {
    step.kind = StepKind::kKey;
    step.key_code = KeyCodeFromName(j.at("key").get<std::string>());
    step.modifiers = ParseModifiers(j.value("modifiers", json::array()));
  } else if (j.contains("dialog")) {
    step.kind = StepKind::kDialog;
  } else if (j.contains("about")) {
    step.kind = StepKind::kAbout;
  } else if (j.contains("command")) {
    step.kind = StepKind::kCommand;
    step.command = j.at("command").get<int32_t>();
  } else {
    throw std::runtime_error("a step needs one of render, press, change, key, dialog, about, command: " +
                             j.dump());
  }
  return step;
}

HostOptions ParseHost(const json &j) {
  HostOptions host;
  if (j.contains("appl_id")) host.appl_id = FourCharCode(j.at("appl_id").get<std::string>());
  if (j.contains("downsample")) {
    host.downsample_num = j.at("downsample").at(0).get<int32_t>();
    host.downsample_den = j.at("downsample").at(1).get<uint32_t>();
    if (host.downsample_num <= 0 || host.downsample_den == 0)
      throw std::runtime_error("downsample must be two positive numbers");
  }
  host.row_padding = j.value("row_padding", 16);
  if (host.row_padding < 0 || host.row_padding % 4 != 0)
    throw std::runtime_error("row_padding must be a multiple of 4, 0 or more");
  if (j.contains("output_extra")) {
    host.output_extra_width = j.at("output_extra").at(0).get<int32_t>();
    host.output_extra_height = j.at("output_extra").at(1).get<int32_t>();
  }
  host.interrupt_checkouts = j.value("interrupt_checkouts", 0);
  host.missing_suites = j.value("missing_suites", std::vector<std::string>{});
  host.open_viewer = j.value("open_viewer", false);
  host.active_comp = j.value("active_comp", true);
  host.project_available = j.value("project_available", true);
  host.progress = j.value("progress", false);
  return host;
}

void ParseFrameRate(const json &j, Scene &scene) {
  if (j.is_number_integer()) {
    scene.time_scale = j.get<uint32_t>();
    scene.time_step = 1;
  } else {
    scene.time_scale = j.at("scale").get<uint32_t>();
    scene.time_step = j.at("step").get<int32_t>();
  }
  if (scene.time_scale == 0 || scene.time_step <= 0)
    throw std::runtime_error("the frame rate needs a positive scale and step");
}

}  // namespace

int32_t KeyCodeFromName(const std::string &name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || c == '[' || c == ']') return PF_KEYCODE_FOR_CAP(c);
    return static_cast<unsigned char>(c);
  }
  bool hex = name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X');
  const char *begin = name.data() + (hex ? 2 : 0);
  const char *end = name.data() + name.size();
  uint32_t code = 0;
  auto [p, ec] = std::from_chars(begin, end, code, hex ? 16 : 10);
  if (ec != std::errc() || p != end || begin == end)
    throw std::runtime_error("unknown key \"" + name + "\"");
  return static_cast<int32_t>(code);
}

Scene ParseScene(const json &doc, const std::string &base_dir) {
  try {
    Scene scene;
    scene.project = doc.value("project", scene.project);
    const json &comp = doc.at("composition");
    scene.width = comp.value("width", 0);
    scene.height = comp.value("height", 0);
    if (comp.contains("frame_rate")) ParseFrameRate(comp.at("frame_rate"), scene);
    scene.frames = comp.value("duration", 1);
    if (scene.frames <= 0) throw std::runtime_error("the duration must be 1 frame or more");
    if (static_cast<int64_t>(scene.frames) * scene.time_step > INT32_MAX)
      throw std::runtime_error("the duration is too long for the time scale");
    for (const auto &l : doc.at("layers")) scene.layers.push_back(ParseLayer(l, base_dir));
    const json &effect = doc.at("effect");
    scene.plugin = Resolve(base_dir, effect.at("plugin").get<std::string>());
    scene.effect_layer = effect.at("layer").get<std::string>();
    if (effect.contains("params"))
      for (const auto &[target, value] : effect.at("params").items()) scene.params.push_back({target, value});
    if (doc.contains("steps"))
      for (const auto &s : doc.at("steps")) scene.steps.push_back(ParseStep(s));
    if (doc.contains("output")) scene.output_frames = Resolve(base_dir, doc.at("output").value("frames", ""));
    if (doc.contains("dialogs")) {
      const json &d = doc.at("dialogs");
      for (const auto &a : d.value("open", json::array())) scene.answers.open.push_back(Resolve(base_dir, a.get<std::string>()));
      for (const auto &a : d.value("save", json::array())) scene.answers.save.push_back(Resolve(base_dir, a.get<std::string>()));
      for (const auto &a : d.value("yes_no", json::array())) scene.answers.yes_no.push_back(a.get<bool>());
    }
    if (doc.contains("host")) scene.host = ParseHost(doc.at("host"));
    return scene;
  } catch (const json::exception &e) {
    throw std::runtime_error(std::string("scene: ") + e.what());
  }
}

Scene LoadScene(const std::string &path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open the scene \"" + path + "\"");
  json doc;
  try {
    doc = json::parse(in);
  } catch (const json::exception &e) {
    throw std::runtime_error("scene \"" + path + "\": " + e.what());
  }
  size_t slash = path.rfind('/');
  return ParseScene(doc, slash == std::string::npos ? "." : path.substr(0, slash));
}

}  // namespace mqhost
