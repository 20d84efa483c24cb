// A host session: one effect applied to one layer of one composition,
// driven through its commands as a compositing host would drive it.
//
// Start() loads the effect, sends Global Setup and Params Setup and applies
// the scene's parameter settings; RunSteps() takes the scene's steps (render
// every frame when it names none); Finish() sends Global Setdown. Each
// command gets fresh records: the parameter values at the command's time,
// out_flags and return_msg cleared. A message the effect flags for display
// is reported and kept in state().messages. After User Changed Param and
// Event the parameters whose change flags the effect set are taken back
// into their streams at the command's time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "effect_module.h"
#include "scene_fields.h"
#include "session_state.h"

namespace mqhost {

class HostSession {
 public:
  // Reads the scene's layers; `report` shows lines to the user (messages
  // of the effect, notes of the host). Throws std::runtime_error.
  HostSession(Scene scene, std::function<void(const std::string &)> report);
  ~HostSession();
  HostSession(const HostSession &) = delete;
  HostSession &operator=(const HostSession &) = delete;

  // Each throws std::runtime_error naming the command, frame, error and
  // the effect's message when a command fails.
  void Start();
  void RunSteps();
  void Finish();

  // Single commands at `frame`; each returns the effect's result.
  // Render saves the frame when the scene names output frames, and hands
  // the output back in *output when given.
  PF_Err Render(int32_t frame, Image *output = nullptr);
  // Sets a parameter's value at the frame, then sends User Changed Param.
  PF_Err Change(int32_t index, const StreamValue &value, int32_t frame);
  // A push button: the checkbox set on, then User Changed Param.
  PF_Err Press(int32_t index, int32_t frame) { return Change(index, StreamValue{1.0}, frame); }
  // A key-down event; *event_flags gets the effect's evt_out_flags.
  PF_Err Key(int32_t key_code, int32_t modifiers, int32_t frame, int32_t *event_flags = nullptr);
  PF_Err DoDialog(int32_t frame);
  // Any command with no extra record and no output world.
  PF_Err Send(PF_Cmd cmd, int32_t frame);

  // Index of a parameter named by the scene: "#<index>" or the first
  // parameter with that name. Throws std::runtime_error when none.
  int32_t ParamIndex(const std::string &target) const;
  // A scene value as a stream value of parameter `index`; throws
  // std::runtime_error naming the field when the value does not fit the
  // parameter (a layer number names no layer, a number is not finite).
  StreamValue ValueFromJson(int32_t index, const Field &value) const;

  SessionState &state() { return state_; }
  const EffectModule &module() const { return *module_; }
  uint32_t my_version() const { return my_version_; }
  int32_t global_out_flags() const { return global_out_flags_; }

 private:
  PF_Err Command(PF_Cmd cmd, int32_t frame, PF_LayerDef *output, void *extra,
                 World *input = nullptr);
  void ApplySetting(const ParamSetting &setting);
  void TakeBackChanges();
  void Check(PF_Err err, const char *what, int32_t frame);
  void RunStep(const Step &step);
  void RenderFrames(int32_t first, int32_t count);

  SessionState state_;
  std::unique_ptr<EffectModule> module_;
  PF_InData in_{};
  PF_OutData out_{};
  bool set_up_ = false;
  uint32_t my_version_ = 0;
  int32_t global_out_flags_ = 0;
};

}  // namespace mqhost
