// What the host knows while it drives an effect: the composition and its
// layers, the effect's parameters and streams, the records of the command
// under way, and the suites' objects. The host's callbacks and suites reach
// it through CurrentState(); one session is current at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effect_host/effect_suites.h"
#include "layer_frames.h"
#include "progress.h"
#include "scene.h"
#include "streams.h"
#include "worlds.h"

namespace mqhost {

// Objects of the project that the suites hand out by handle.
struct ProjectItem {
  enum Kind { kFolder, kComposition, kFootage } kind;
  std::string name;
  std::string path;  // footage: its file
};

struct MemoryBlock {
  std::vector<uint8_t> bytes;
  int32_t locks = 0;
};

struct SessionState {
  Scene scene;
  std::vector<std::unique_ptr<LayerFrames>> layers;  // layer number k is layers[k - 1]
  int32_t effect_layer = 0;                          // number of the layer the effect is on
  int32_t input_width = 0;
  int32_t input_height = 0;

  // The parameters: index 0 the input layer, then the effect's in order.
  std::vector<PF_ParamDef> defs;
  std::vector<Stream> streams;
  std::deque<std::string> labels;  // checkbox labels, copied at add time
  bool in_params_setup = false;
  bool ui_registered = false;
  PF_CustomUIInfo ui_info{};

  // The command under way.
  double now_ticks = 0;  // current time in composition ticks
  std::vector<PF_ParamDef> values;
  std::vector<PF_ParamDef *> pointers;
  std::map<const PF_ParamDef *, std::unique_ptr<World>> checked_out;
  int32_t interrupts_left = 0;
  bool checkouts_show_progress = false;  // check-out times drive the progress bar

  // Suites.
  std::map<std::string, int32_t> acquired;  // "name version" to count
  std::map<std::string, int32_t> released;
  AEGP_PluginID plugin_id = 0;
  std::string registered_name;
  int32_t pixel_format_clears = 0;
  std::vector<int32_t> pixel_formats;
  std::string options_button_name;
  std::vector<std::unique_ptr<ProjectItem>> items;  // [0] root folder, [1] composition
  std::map<uintptr_t, std::string> footage;         // loose footage: its file
  std::map<uintptr_t, int32_t> stream_refs;         // handle to parameter index
  std::map<uintptr_t, bool> effect_refs;
  std::map<uintptr_t, MemoryBlock> memory;
  uintptr_t next_handle = 0x1000;

  // What the user would have seen.
  std::vector<std::string> messages;
  std::vector<std::string> viewer_paths;
  std::vector<std::string> dialogs;                 // "open", "save", "yes_no: <text>"
  std::function<void(const std::string &)> report;  // shows a line to the user
  Progress progress;

  double fps() const { return static_cast<double>(scene.time_scale) / scene.time_step; }
  // Composition ticks of a time value / scale seconds.
  double TicksOf(double value, double scale) const { return value * scene.time_scale / scale; }
  uintptr_t NewHandle() { return next_handle += 16; }
};

// The session whose effect is running, or nullptr.
SessionState *CurrentState();

// Makes `state` current for its lifetime, restoring the previous one after.
class CurrentScope {
 public:
  explicit CurrentScope(SessionState *state);
  ~CurrentScope();
  CurrentScope(const CurrentScope &) = delete;
  CurrentScope &operator=(const CurrentScope &) = delete;

 private:
  SessionState *previous_;
};

// The host's callback tables, shared by every session.
const PF_InteractCallbacks &InteractCallbacks();
const PF_UtilCallbacks &UtilCallbacks();
const PF_SuiteProvider &SuiteProvider();

}  // namespace mqhost
