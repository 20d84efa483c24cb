/*
 * Runs one effect against one session. Start loads the library and sends Global Setup and Params
 * Setup, RunSteps plays the scene's steps, and Finish or the destructor sends Global Setdown.
 * Every command goes through Command, which makes the session current for the callbacks and suites
 * and rebuilds in_ and the parameter records from the streams at the command's time. Afterwards it
 * reports displayed messages, parameters left checked out and suites left acquired. Change and Key
 * then copy values the effect flagged as changed back into the streams. Start must come first,
 * since the single commands use module_, which only Start creates.
 */
#include "host_session.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "host_dialogs.h"
#include "numbered_names.h"
#include "param_values.h"

namespace mqhost {
namespace {

// A number as people write it: 100, not 100.0.
std::string ShortNumber(double x) {
  // %g drops trailing zeros: 100.0 prints as 100, and 0.5 as 0.5.
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

const char *CommandName(PF_Cmd cmd) {
  switch (cmd) {
    case PF_Cmd_ABOUT:
      return "About";
    case PF_Cmd_GLOBAL_SETUP:
      return "Global Setup";
    case PF_Cmd_GLOBAL_SETDOWN:
      return "Global Setdown";
    case PF_Cmd_PARAMS_SETUP:
      return "Params Setup";
    case PF_Cmd_DO_DIALOG:
      return "Do Dialog";
    case PF_Cmd_RENDER:
      return "Render";
    case PF_Cmd_USER_CHANGED_PARAM:
      return "User Changed Param";
    case PF_Cmd_EVENT:
      return "Event";
    default:
      return "a command";
  }
}

// Acquisitions not yet released, by suite.
std::map<std::string, int32_t> HeldSuites(SessionState &s) {
  std::map<std::string, int32_t> held;
  // Acquired 3 and released 1 gives 2.
  for (const auto &[suite, count] : s.acquired) held[suite] = count - s.released[suite];
  return held;
}

// Returns the 1-based number of the first layer with that name, and throws when no layer has it.
int32_t LayerNumber(const SessionState &s, const std::string &name) {
  for (size_t k = 0; k < s.layers.size(); ++k)
    if (s.layers[k]->name() == name) return static_cast<int32_t>(k + 1);
  throw std::runtime_error("no layer named \"" + name + "\"");
}

}  // namespace

HostSession::HostSession(Scene scene, std::function<void(const std::string &)> report) {
  state_.scene = std::move(scene);
  state_.report = std::move(report);
  state_.progress.Enable(state_.scene.host.progress);
  for (const LayerSource &l : state_.scene.layers)
    state_.layers.push_back(std::make_unique<LayerFrames>(l));
  // The scene names the effect's layer. Its frame at 0 seconds sets the input size, and a scene
  // width or height of 0 takes that size.
  state_.effect_layer = LayerNumber(state_, state_.scene.effect_layer);
  const Image &first = state_.layers[state_.effect_layer - 1]->ImageAt(0, state_.fps());
  state_.input_width = first.width;
  state_.input_height = first.height;
  if (state_.scene.width == 0) state_.scene.width = first.width;
  if (state_.scene.height == 0) state_.scene.height = first.height;
  // The suites expect the root folder at items[0] and the composition at items[1].
  state_.items.push_back(
      std::make_unique<ProjectItem>(ProjectItem{ProjectItem::kFolder, "Root", ""}));
  state_.items.push_back(
      std::make_unique<ProjectItem>(ProjectItem{ProjectItem::kComposition, "Comp 1", ""}));
  state_.interrupts_left = state_.scene.host.interrupt_checkouts;
  InstallDialogHandlers(&state_);
}

// Sends Global Setdown only after a Start that got past Global Setup. A std::exception from it is
// reported instead of thrown.
HostSession::~HostSession() {
  if (set_up_) {
    try {
      Finish();
    } catch (const std::exception &e) {
      if (state_.report) state_.report(e.what());
    }
  }
  RemoveDialogHandlers(&state_);
}

PF_Err HostSession::Command(PF_Cmd cmd, int32_t frame, PF_LayerDef *output, void *extra,
                            World *input) {
  SessionState &s = state_;
  CurrentScope scope(&s);
  const Scene &scene = s.scene;
  // now_ticks is the frame's time in ticks: frame 3 with time_step 100 gives 300.
  s.now_ticks = static_cast<double>(frame) * scene.time_step;

  in_ = PF_InData{};
  in_.inter = InteractCallbacks();
  in_.utils = &UtilCallbacks();
  // effect_ref carries the session. in_ and out_ are rebuilt from scratch, so nothing set during
  // the previous command carries over.
  in_.effect_ref = reinterpret_cast<PF_ProgPtr>(&s);
  in_.appl_id = scene.host.appl_id;
  in_.current_time = frame * scene.time_step;
  in_.time_step = scene.time_step;
  in_.total_time = scene.frames * scene.time_step;
  in_.time_scale = scene.time_scale;
  in_.downsample_x = PF_RationalScale{scene.host.downsample_num, scene.host.downsample_den};
  in_.suites = &SuiteProvider();
  out_ = PF_OutData{};

  // Fresh records of every parameter at the command's time.
  s.values.resize(s.defs.size());
  s.pointers.resize(s.defs.size());
  for (size_t i = 0; i < s.defs.size(); ++i) {
    s.values[i] = s.defs[i];
    FillValue(s.values[i], s.streams[i].At(s.now_ticks));
    if (s.values[i].param_type == PF_Param_LAYER) s.values[i].u.ld.world = PF_LayerDef{};
    s.pointers[i] = &s.values[i];
  }
  // The rendered input world goes into record 0, the input layer.
  if (input && !s.values.empty()) s.values[0].u.ld.world = input->def();

  std::map<std::string, int32_t> held_before = HeldSuites(s);
  // Keeps this value when an exception leaves the entry point, so the command counts as failed.
  PF_Err err = PF_Err_INTERNAL_STRUCT_DAMAGED;
  try {
    err = module_->entry()(cmd, &in_, &out_, s.pointers.data(), output, extra);
  } catch (...) {
    if (s.report)
      s.report(std::string("host: an exception left the effect during ") + CommandName(cmd));
  }

  // Terminated in case the effect filled the whole buffer.
  out_.return_msg[PF_MAX_RETURN_MSG - 1] = '\0';
  // About's message is shown whenever it is set. Other commands need
  // PF_OutFlag_DISPLAY_ERROR_MESSAGE.
  bool shown = (out_.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) ||
               (cmd == PF_Cmd_ABOUT && out_.return_msg[0]);
  if (shown) {
    s.messages.emplace_back(out_.return_msg);
    if (s.report) s.report(std::string(module_->descriptor().name) + ": " + out_.return_msg);
  }
  // Worlds still checked out are freed here, so none outlives the command that checked it out.
  if (!s.checked_out.empty()) {
    if (s.report)
      s.report("host: " + std::to_string(s.checked_out.size()) +
               " parameter(s) not checked in after " + CommandName(cmd));
    s.checked_out.clear();
  }
  // Only growth during this command is reported: held 1 before and 3 after reports 2.
  for (const auto &[suite, held] : HeldSuites(s)) {
    if (held > held_before[suite] && s.report)
      s.report("host: \"" + suite + "\" acquired " + std::to_string(held - held_before[suite]) +
               " more time(s) than released during " + CommandName(cmd));
  }
  return err;
}

void HostSession::Check(PF_Err err, const char *what, int32_t frame) {
  if (err == PF_Err_NONE) return;
  std::string text = std::string(what) + " at frame " + std::to_string(frame) +
                     " failed with error " + std::to_string(err);
  // When the effect left a message, it ends the exception text.
  if (out_.return_msg[0]) text += ": " + std::string(out_.return_msg);
  throw std::runtime_error(text);
}

void HostSession::Start() {
  module_ = std::make_unique<EffectModule>(state_.scene.plugin);
  const PF_EffectDescriptor &d = module_->descriptor();

  Check(Command(PF_Cmd_GLOBAL_SETUP, 0, nullptr, nullptr), "Global Setup", 0);
  set_up_ = true;
  my_version_ = out_.my_version;
  // The display-error flag is masked off before the comparison with the descriptor's global out
  // flags.
  global_out_flags_ = out_.out_flags & ~PF_OutFlag_DISPLAY_ERROR_MESSAGE;
  if ((my_version_ != d.effect_version || global_out_flags_ != d.global_out_flags) && state_.report)
    state_.report("host: the effect's version or out flags differ from its descriptor");

  // Index 0, the input layer, comes before the effect's own parameters.
  PF_ParamDef input{};
  input.param_type = PF_Param_LAYER;
  state_.defs.assign(1, input);
  state_.streams.assign(1, Stream(1, false));
  state_.streams[0].SetConstant({static_cast<double>(state_.effect_layer)});
  // AddParam and RegisterUi accept calls only while this is set. It is cleared before Check so
  // that a failure cannot leave it on.
  state_.in_params_setup = true;
  PF_Err err = Command(PF_Cmd_PARAMS_SETUP, 0, nullptr, nullptr);
  state_.in_params_setup = false;
  Check(err, "Params Setup", 0);
  // num_params counts the input layer too: an effect that adds 3 parameters must report 4.
  if (out_.num_params != static_cast<int32_t>(state_.defs.size()))
    throw std::runtime_error("the effect reports " + std::to_string(out_.num_params) +
                             " parameters but added " + std::to_string(state_.defs.size()) +
                             " (the input layer included)");
  // Scene settings are applied after Params Setup, once the definitions and default streams exist.
  for (const ParamSetting &setting : state_.scene.params) ApplySetting(setting);
}

void HostSession::Finish() {
  if (!set_up_) return;
  // Cleared before sending, so the destructor does not send a throwing Global Setdown again.
  set_up_ = false;
  Check(Command(PF_Cmd_GLOBAL_SETDOWN, 0, nullptr, nullptr), "Global Setdown", 0);
}

int32_t HostSession::ParamIndex(const std::string &target) const {
  // "#2" with four definitions gives 2. "#0" and out-of-range numbers fail, and a lone "#" is
  // looked up as a name.
  if (target.size() > 1 && target[0] == '#') {
    int32_t index = 0;
    const char *end = target.data() + target.size();
    auto [p, ec] = std::from_chars(target.data() + 1, end, index);
    if (ec == std::errc() && p == end && index >= 1 &&
        index < static_cast<int32_t>(state_.defs.size()))
      return index;
  } else {
    // The name search skips record 0, so the input layer cannot be targeted.
    for (size_t i = 1; i < state_.defs.size(); ++i)
      if (target == state_.defs[i].name) return static_cast<int32_t>(i);
  }
  throw std::runtime_error("the effect has no parameter \"" + target + "\"");
}

StreamValue HostSession::ValueFromJson(int32_t index, const Field &f) const {
  const PF_ParamDef &def = state_.defs[index];
  const nlohmann::json &v = f.json();
  switch (def.param_type) {
    case PF_Param_LAYER:
      // A layer may be null (0), a layer name, or a whole number that Whole checks against 0 and
      // the layer count.
      if (v.is_null()) return {0.0};
      if (v.is_string()) return {static_cast<double>(LayerNumber(state_, f.Text()))};
      return {static_cast<double>(f.Whole(0, static_cast<int64_t>(state_.layers.size())))};
    case PF_Param_CHECKBOX:
      // A checkbox takes true, false or any number.
      return {v.is_boolean() ? (v.get<bool>() ? 1.0 : 0.0) : f.Number()};
    case PF_Param_FLOAT_SLIDER: {
      // As a real host's slider, a value is held to the slider's valid range.
      const double x = f.Number();
      if (x < def.u.fs_d.valid_min || x > def.u.fs_d.valid_max)
        f.Fail("(\"" + std::string(def.name) + "\") must lie within " +
               ShortNumber(def.u.fs_d.valid_min) + " to " + ShortNumber(def.u.fs_d.valid_max) +
               ", not " + v.dump());
      return {x};
    }
    case PF_Param_ANGLE:
      return {f.Number()};
    case PF_Param_POINT:
      if (!v.is_array() || v.size() != 2) break;
      return {f.Items()[0].Number(), f.Items()[1].Number()};
    case PF_Param_COLOR: {
      if (!v.is_array() || (v.size() != 3 && v.size() != 4)) break;
      std::vector<Field> c = f.Items();
      // Colors are stored alpha first, with alpha 255 when it is omitted: [10, 20, 30] becomes
      // {255, 10, 20, 30}.
      return {c.size() == 4 ? c[3].Number() : 255.0, c[0].Number(), c[1].Number(), c[2].Number()};
    }
    default:
      break;
  }
  // Types and shapes not handled above end here, for example a point given as a single number.
  f.Fail("(\"" + std::string(def.name) + "\") cannot take the value " + v.dump());
}

void HostSession::ApplySetting(const ParamSetting &setting) {
  int32_t index = ParamIndex(setting.target);
  Stream &stream = state_.streams[index];
  Field value(setting.value, "effect.params." + setting.target);
  // A plain value replaces the whole stream. An object gives keyframes under "keys", each a
  // [frame, value] pair.
  if (!setting.value.is_object()) {
    stream.SetConstant(ValueFromJson(index, value));
    return;
  }
  if (!stream.can_vary()) value.Fail("cannot have keyframes");
  // The value at tick 0 becomes the constant before any keys are added. A key at frame 10 with
  // time_step 100 lands at tick 1000.
  stream.SetConstant(stream.At(0));
  for (const Field &key : value["keys"].Items()) {
    std::vector<Field> pair = key.Items(2);
    stream.PutKey(pair[0].Number() * state_.scene.time_step, ValueFromJson(index, pair[1]));
  }
}

// Copies flagged changes from the last command's records back into the streams at that command's
// time. It skips the input record, layers and types without components, and it reports and drops a
// value that is not finite.
void HostSession::TakeBackChanges() {
  for (size_t i = 1; i < state_.values.size(); ++i) {
    PF_ParamDef &p = state_.values[i];
    if (!(p.change_flags & PF_ChangeFlag_CHANGED_VALUE) || ComponentCount(p.param_type) == 0 ||
        p.param_type == PF_Param_LAYER)
      continue;
    StreamValue value = TakeValue(p);
    if (!IsFinite(value)) {
      if (state_.report)
        state_.report("host: \"" + std::string(p.name) +
                      "\" changed to a value that is not a number; kept");
      continue;
    }
    state_.streams[i].SetAt(state_.now_ticks, value);
  }
}

PF_Err HostSession::Render(int32_t frame, Image *output) {
  SessionState &s = state_;
  World input;
  World out;
  {
    // Only the construction of the worlds runs under this scope. Command sets its own scope for
    // the effect's call.
    CurrentScope scope(&s);
    double seconds = static_cast<double>(frame) / s.fps();
    input =
        World(s.layers[s.effect_layer - 1]->ImageAt(seconds, s.fps()), s.scene.host.row_padding);
    // The output world is the input's size plus the scene's extra width and height.
    out = World(input.def().width + s.scene.host.output_extra_width,
                input.def().height + s.scene.host.output_extra_height, s.scene.host.row_padding);
  }
  PF_Err err = Command(PF_Cmd_RENDER, frame, &out.def(), nullptr, &input);
  if (err != PF_Err_NONE) return err;
  Image image = out.ToImage();
  if (!s.scene.output_frames.empty()) {
    // The file name comes from the scene's pattern and the frame, and its directories are created
    // first.
    const std::filesystem::path name = FormatNumbered(s.scene.output_frames, frame);
    if (name.has_parent_path()) std::filesystem::create_directories(name.parent_path());
    SavePng(name.string(), image);
  }
  if (output) *output = std::move(image);
  return err;
}

PF_Err HostSession::Change(int32_t index, const StreamValue &value, int32_t frame) {
  // Index 0, the input layer, cannot be changed this way.
  if (index < 1 || index >= static_cast<int32_t>(state_.defs.size())) return PF_Err_INVALID_INDEX;
  state_.streams[index].SetAt(static_cast<double>(frame) * state_.scene.time_step, value);
  PF_UserChangedParamExtra extra{index};
  state_.progress.Begin(std::string(state_.defs[index].name), state_.scene.frames);
  // During this command each parameter checkout advances the progress, out of the scene's frame
  // count.
  state_.checkouts_show_progress = true;
  PF_Err err = Command(PF_Cmd_USER_CHANGED_PARAM, frame, nullptr, &extra);
  state_.checkouts_show_progress = false;
  state_.progress.End();
  TakeBackChanges();
  return err;
}

PF_Err HostSession::Key(int32_t key_code, int32_t modifiers, int32_t frame, int32_t *event_flags) {
  PF_EventExtra extra{};
  extra.e_type = PF_Event_KEYDOWN;
  extra.u.key_down = PF_KeyDownEvent{key_code, modifiers};
  PF_Err err = Command(PF_Cmd_EVENT, frame, nullptr, &extra);
  TakeBackChanges();
  // evt_out_flags is read after the command, so it holds what the effect set.
  if (event_flags) *event_flags = extra.evt_out_flags;
  return err;
}

PF_Err HostSession::DoDialog(int32_t frame) {
  return Command(PF_Cmd_DO_DIALOG, frame, nullptr, nullptr);
}

PF_Err HostSession::Send(PF_Cmd cmd, int32_t frame) {
  return Command(cmd, frame, nullptr, nullptr);
}

void HostSession::RenderFrames(int32_t first, int32_t count) {
  int32_t frames = state_.scene.frames;
  first = std::clamp(first, 0, frames);
  // A negative count means up to the end, and the sum is done in 64 bits. With 30 frames, first 25
  // and count 10 render frames 25 to 29.
  int32_t last =
      count < 0 ? frames : static_cast<int32_t>(std::min<int64_t>(frames, int64_t{first} + count));
  state_.progress.Begin("rendering", last - first);
  for (int32_t f = first; f < last; ++f) {
    PF_Err err = Render(f);
    // Progress counts a frame before Check, so a failing frame is counted as reached.
    state_.progress.Update(f - first + 1);
    Check(err, "Render", f);
  }
  state_.progress.End();
}

void HostSession::RunStep(const Step &step) {
  switch (step.kind) {
    case StepKind::kRender:
      RenderFrames(step.first, step.count);
      break;
    case StepKind::kPress:
      Check(Press(ParamIndex(step.param), step.frame), "User Changed Param", step.frame);
      break;
    case StepKind::kChange: {
      int32_t index = ParamIndex(step.param);
      Check(
          Change(index, ValueFromJson(index, Field(step.value, step.name + ".value")), step.frame),
          "User Changed Param", step.frame);
      break;
    }
    case StepKind::kKey:
      Check(Key(step.key_code, step.modifiers, step.frame), "Event", step.frame);
      break;
    case StepKind::kDialog:
      Check(DoDialog(step.frame), "Do Dialog", step.frame);
      break;
    case StepKind::kAbout:
      Check(Send(PF_Cmd_ABOUT, step.frame), "About", step.frame);
      break;
    case StepKind::kCommand:
      // Any other command is named by its number in the error text.
      Check(Send(step.command, step.frame), ("command " + std::to_string(step.command)).c_str(),
            step.frame);
      break;
  }
}

void HostSession::RunSteps() {
  // A scene without steps renders every frame.
  if (state_.scene.steps.empty()) {
    RenderFrames(0, -1);
    return;
  }
  for (const Step &step : state_.scene.steps) RunStep(step);
}

}  // namespace mqhost
