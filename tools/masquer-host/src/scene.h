// The scene the host runs: project, composition, layers, the effect with
// its parameter streams, the steps to take, scripted dialog answers and the
// host's behaviour (fault injection included). The JSON format is described
// in platform/effect-host/README.md.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "effect_host/effect_api.h"

namespace mqhost {

// Limits of a scene and of the worlds the host makes from it.
inline constexpr int32_t kMaxSide = 30000;           // pixels a side of a composition or world
inline constexpr int64_t kMaxWorldPixels = 1 << 28;  // pixels of one world
inline constexpr int32_t kMaxFrames = 100000;        // frames of a composition
inline constexpr int32_t kMaxRowPadding = 4096;      // bytes added to a world's rows

struct LayerSource {
  std::string name;
  std::string file;      // a still image, or
  std::string sequence;  // a numbered pattern such as "shots/f%04d.png"
  int32_t first = 0;     // the number of the sequence's first image
};

// A parameter's setting before the effect declared its parameters: the
// target is a name or "#index", the value JSON as written in the scene.
struct ParamSetting {
  std::string target;
  nlohmann::json value;
};

enum class StepKind { kRender, kPress, kChange, kKey, kDialog, kAbout, kCommand };

struct Step {
  StepKind kind = StepKind::kRender;
  std::string name;   // as the scene names it ("steps[2]"), for messages
  int32_t frame = 0;  // the current time of the step, in frames
  int32_t first = 0;  // kRender: first frame (inside the composition) and count (-1: to the end)
  int32_t count = -1;
  std::string param;      // kPress, kChange: name or "#index"
  nlohmann::json value;   // kChange
  int32_t key_code = 0;   // kKey
  int32_t modifiers = 0;  // kKey: PF_Mod_* bits
  int32_t command = 0;    // kCommand
};

struct HostOptions {
  int32_t appl_id = PF_APPL_ID_MASQUER_HOST;
  int32_t downsample_num = 1;
  uint32_t downsample_den = 1;
  int32_t row_padding = 16;        // bytes added to every row of every world
  int32_t output_extra_width = 0;  // the output world exceeds the input layer by these
  int32_t output_extra_height = 0;
  int32_t interrupt_checkouts = 0;  // this many layer check-outs give PF_Interrupt_CANCEL first
  std::vector<std::string> missing_suites;
  bool open_viewer = false;       // open files the effect shows with xdg-open
  bool active_comp = true;        // the composition is the active item
  bool project_available = true;  // project 0 exists
  bool progress = false;          // draw a progress bar on stderr
};

struct DialogAnswers {
  std::deque<std::string> open;  // answers of open dialogs, in order; none left: cancel
  std::deque<std::string> save;
  std::deque<bool> yes_no;  // none left: no
};

struct Scene {
  std::string project = "Untitled Project";
  int32_t width = 0;  // 0: the effect layer's size
  int32_t height = 0;
  uint32_t time_scale = 30;
  int32_t time_step = 1;
  int32_t frames = 1;
  std::vector<LayerSource> layers;
  std::string plugin;        // path of the effect's shared library
  std::string effect_layer;  // the layer the effect is applied to
  std::vector<ParamSetting> params;
  std::vector<Step> steps;    // empty: render every frame
  std::string output_frames;  // numbered pattern of rendered PNGs; empty: none written
  DialogAnswers answers;
  HostOptions host;
};

// Reads a scene; relative paths are taken from the scene file's folder.
// Throws std::runtime_error naming the file and the field that is wrong;
// every number is range-checked against its field and the limits above.
Scene LoadScene(const std::string &path);

// The same from JSON text already read, with paths relative to base_dir.
Scene ParseScene(const nlohmann::json &doc, const std::string &base_dir);

// The key code of a key name: a letter or bracket gives the keycap code,
// another single character its own code; "0x.." and decimal text give that
// number. Throws std::runtime_error for anything else.
int32_t KeyCodeFromName(const std::string &name);

}  // namespace mqhost
