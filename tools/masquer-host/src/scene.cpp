/*
 * Reads a JSON scene into a Scene: composition size, frame rate and length, layer sources, the
 * effect with its starting parameters, steps, the output pattern, dialog answers and host options.
 * Reads go through Field, which checks types and ranges and reports through Fail. LoadScene adds
 * the scene's path to any parse or field error. Relative paths are resolved against the scene
 * file's folder. The composition is read before the steps, because a step's frame is bounded by
 * the frame count.
 */
#include "scene.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "effect_host/effect_api.h"
#include "scene_fields.h"

namespace mqhost {
namespace {

using nlohmann::json;

// `path` taken from the scene's folder; the folder is "" for a scene in the
// working folder, whose paths stay as written.
std::string Resolve(const std::string &base_dir, const std::string &path) {
  // For example, base "scenes" with "a.png" gives "scenes/a.png", while "/tmp/a.png" and "" pass
  // through unchanged.
  if (path.empty() || path.front() == '/' || base_dir.empty()) return path;
  return (std::filesystem::path(base_dir) / path).string();
}

LayerSource ParseLayer(const Field &j, const std::string &base_dir) {
  LayerSource layer;
  layer.name = j["name"].Text();
  if (j.has("file")) layer.file = Resolve(base_dir, j["file"].Text());
  if (j.has("sequence")) layer.sequence = Resolve(base_dir, j["sequence"].Text());
  layer.first = static_cast<int32_t>(j["first"].Whole(0, INT32_MAX, 0));
  // Comparing the two emptinesses requires exactly one source: giving both or neither fails.
  if (layer.file.empty() == layer.sequence.empty())
    j.Fail("needs one of \"file\" and \"sequence\"");
  return layer;
}

int32_t ParseModifiers(const Field &list) {
  int32_t bits = 0;
  for (const Field &m : list.Items()) {
    std::string name = m.Text();
    if (name == "ctrl")
      bits |= PF_Mod_CMD_CTRL_KEY;
    else if (name == "shift")
      bits |= PF_Mod_SHIFT_KEY;
    else if (name == "alt")
      bits |= PF_Mod_OPT_ALT_KEY;
    else
      m.Fail("is not a modifier (ctrl, shift, alt): \"" + name + "\"");
  }
  return bits;
}

Step ParseStep(const Field &j, int32_t frames) {
  Step step;
  step.name = j.name();
  // A step's frame must lie in 0..frames-1 and defaults to 0.
  step.frame = static_cast<int32_t>(j["frame"].Whole(0, frames - 1, 0));
  if (j.has("render")) {
    step.kind = StepKind::kRender;
    Field r = j["render"];
    // render takes either the string "all" or an object. In the object form, first defaults to 0
    // and count to -1.
    if (r.json().is_object()) {
      step.first = static_cast<int32_t>(r["first"].Whole(0, frames - 1, 0));
      step.count = static_cast<int32_t>(r["count"].Whole(-1, INT32_MAX, -1));
    } else if (r.Text() != "all") {
      r.Fail("takes \"all\" or {\"first\", \"count\"}");
    }
  } else if (j.has("press")) {
    step.kind = StepKind::kPress;
    step.param = j["press"].Text();
  } else if (j.has("change")) {
    step.kind = StepKind::kChange;
    step.param = j["change"].Text();
    step.value = j["value"].json();
  } else if (j.has("key")) {
    step.kind = StepKind::kKey;
    std::string key = j["key"].Text();
    try {
      // KeyCodeFromName's error is replaced by one that points at the step's key field.
      step.key_code = KeyCodeFromName(key);
    } catch (const std::runtime_error &) {
      j["key"].Fail("names no key: \"" + key + "\"");
    }
    if (j.has("modifiers")) step.modifiers = ParseModifiers(j["modifiers"]);
  } else if (j.has("dialog")) {
    step.kind = StepKind::kDialog;
  } else if (j.has("about")) {
    step.kind = StepKind::kAbout;
  } else if (j.has("command")) {
    step.kind = StepKind::kCommand;
    step.command = static_cast<int32_t>(j["command"].Whole(0, INT32_MAX));
  } else {
    // The message includes the whole step, so an unknown kind can be found in the file.
    j.Fail("needs one of render, press, change, key, dialog, about, command: " + j.json().dump());
  }
  return step;
}

HostOptions ParseHost(const Field &j) {
  HostOptions host;
  if (j.has("appl_id")) {
    std::string id = j["appl_id"].Text();
    if (id.size() != 4) j["appl_id"].Fail("must have four characters: \"" + id + "\"");
    // The four characters are packed in order into one FOURCC code.
    host.appl_id = PF_FOURCC(id[0], id[1], id[2], id[3]);
  }
  if (j.has("downsample")) {
    std::vector<Field> ratio = j["downsample"].Items(2);
    // Both terms must be at least 1, so the ratio never has a zero in it.
    host.downsample_num = static_cast<int32_t>(ratio[0].Whole(1, INT32_MAX));
    host.downsample_den = static_cast<uint32_t>(ratio[1].Whole(1, INT32_MAX));
  }
  // The default is HostOptions' own value; the multiple-of-4 rule is checked after the range
  // check.
  host.row_padding =
      static_cast<int32_t>(j["row_padding"].Whole(0, kMaxRowPadding, host.row_padding));
  if (host.row_padding % 4 != 0) j["row_padding"].Fail("must be a multiple of 4");
  if (j.has("output_extra")) {
    std::vector<Field> extra = j["output_extra"].Items(2);
    host.output_extra_width = static_cast<int32_t>(extra[0].Whole(0, kMaxSide));
    host.output_extra_height = static_cast<int32_t>(extra[1].Whole(0, kMaxSide));
  }
  host.interrupt_checkouts = static_cast<int32_t>(j["interrupt_checkouts"].Whole(0, INT32_MAX, 0));
  if (j.has("missing_suites"))
    for (const Field &suite : j["missing_suites"].Items())
      host.missing_suites.push_back(suite.Text());
  // Each flag keeps the HostOptions default when its key is absent.
  host.open_viewer = j["open_viewer"].Boolean(host.open_viewer);
  host.active_comp = j["active_comp"].Boolean(host.active_comp);
  host.project_available = j["project_available"].Boolean(host.project_available);
  host.progress = j["progress"].Boolean(host.progress);
  return host;
}

void ParseFrameRate(const Field &j, Scene &scene) {
  // An object gives {"scale", "step"}, while a plain number is the scale with a step of 1. For
  // example, 30 gives scale 30 and step 1.
  if (j.json().is_object()) {
    scene.time_scale = static_cast<uint32_t>(j["scale"].Whole(1, INT32_MAX));
    scene.time_step = static_cast<int32_t>(j["step"].Whole(1, INT32_MAX));
  } else {
    scene.time_scale = static_cast<uint32_t>(j.Whole(1, INT32_MAX));
    scene.time_step = 1;
  }
}

void ParseComposition(const Field &comp, Scene &scene) {
  comp.json();
  scene.width = static_cast<int32_t>(comp["width"].Whole(0, kMaxSide, 0));
  scene.height = static_cast<int32_t>(comp["height"].Whole(0, kMaxSide, 0));
  if (comp.has("frame_rate")) ParseFrameRate(comp["frame_rate"], scene);
  scene.frames = static_cast<int32_t>(comp["duration"].Whole(1, kMaxFrames, 1));
  // The duration times the step must fit in int32. With step 1001, up to 2145338 frames pass and
  // 2145339 fails.
  if (static_cast<int64_t>(scene.frames) * scene.time_step > INT32_MAX)
    comp["duration"].Fail("is too long for the time scale");
}

std::vector<std::string> Paths(const Field &list, const std::string &base_dir) {
  std::vector<std::string> paths;
  // An absent list gives an empty vector.
  if (list.present())
    for (const Field &p : list.Items()) paths.push_back(Resolve(base_dir, p.Text()));
  return paths;
}

}  // namespace

int32_t KeyCodeFromName(const std::string &name) {
  // For a single character, letters are upper-cased and mapped with PF_KEYCODE_FOR_CAP, as are '['
  // and ']'. So "a" equals "A", while any other character, such as "1", gives its byte value, 49.
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || c == '[' || c == ']') return PF_KEYCODE_FOR_CAP(c);
    return static_cast<unsigned char>(c);
  }
  // Longer names are decimal, or hexadecimal after "0x". "0x" alone is not taken as hex; it parses
  // as decimal, stops at 'x' and throws.
  bool hex = name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X');
  const char *begin = name.data() + (hex ? 2 : 0);
  const char *end = name.data() + name.size();
  uint32_t code = 0;
  auto [p, ec] = std::from_chars(begin, end, code, hex ? 16 : 10);
  // The whole text must be digits: begin == end rejects an empty name, and a value beyond uint32
  // fails through ec.
  if (ec != std::errc() || p != end || begin == end)
    throw std::runtime_error("unknown key \"" + name + "\"");
  return static_cast<int32_t>(code);
}

Scene ParseScene(const json &doc, const std::string &base_dir) {
  Field root(doc, "");
  Scene scene;
  scene.project = root["project"].Text(scene.project);
  ParseComposition(root["composition"], scene);
  for (const Field &l : root["layers"].Items()) scene.layers.push_back(ParseLayer(l, base_dir));
  Field effect = root["effect"];
  scene.plugin = Resolve(base_dir, effect["plugin"].Text());
  scene.effect_layer = effect["layer"].Text();
  if (effect.has("params"))
    for (const auto &[target, value] : effect["params"].Members())
      scene.params.push_back({target, value.json()});
  if (root.has("steps"))
    for (const Field &s : root["steps"].Items()) scene.steps.push_back(ParseStep(s, scene.frames));
  // An absent output gives "", which Resolve leaves unchanged.
  scene.output_frames = Resolve(base_dir, root["output"]["frames"].Text(""));
  Field dialogs = root["dialogs"];
  for (std::string &p : Paths(dialogs["open"], base_dir))
    scene.answers.open.push_back(std::move(p));
  for (std::string &p : Paths(dialogs["save"], base_dir))
    scene.answers.save.push_back(std::move(p));
  if (dialogs.has("yes_no"))
    for (const Field &a : dialogs["yes_no"].Items()) scene.answers.yes_no.push_back(a.Boolean());
  if (root.has("host")) scene.host = ParseHost(root["host"]);
  return scene;
}

Scene LoadScene(const std::string &path) {
  // A folder is refused with its own message before any attempt to open it.
  if (std::filesystem::is_directory(path))
    throw std::runtime_error("the scene \"" + path + "\" is a folder");
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open the scene \"" + path + "\"");
  json doc;
  try {
    doc = json::parse(in);
  } catch (const json::exception &e) {
    throw std::runtime_error("scene \"" + path + "\": " + e.what());
  }
  try {
    // For a bare name such as "scene.json" the parent folder is "", so the scene's paths stay as
    // written.
    return ParseScene(doc, std::filesystem::path(path).parent_path().string());
  } catch (const std::runtime_error &e) {
    throw std::runtime_error("scene \"" + path + "\": " + e.what());
  }
}

}  // namespace mqhost
