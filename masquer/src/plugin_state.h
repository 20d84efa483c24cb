// TPluginState: the one process-wide record of the plug-in. Every instance
// of the effect, in every project, reads and writes it; the plug-in keeps no
// per-instance or sequence data. The host calls the entry point from one
// thread at a time, so the record needs no lock.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "common/owned_model.h"
#include "puppet_lib/puppet_lib.h"

namespace masquer {

// Number of muscle slider slots: slot s belongs to parameter index
// kParamFirstMuscle + s (slots 38 to 40 belong to no slider).
inline constexpr int32_t kMuscleSlotCount = 59;
// Number of expression definitions that muscles.xml must give.
inline constexpr int32_t kExpressionDefinitionCount = 59;
// Bytes of the project name kept between renders (terminator included).
inline constexpr size_t kProjectNameSize = 2048;

// What the plug-in knows of its muscle sliders. The two members keep the
// names the plug-in's documents give them.
struct TMuscleSliders {
  // Last known value of each muscle slider (slot s: parameter 26 + s).
  std::array<double, kMuscleSlotCount> MuscleSliderCache{};
  // Slider name to parameter index minus 25; filled by Params Setup.
  std::map<std::string, int32_t, std::less<>> MuscleSliderMap;
};

struct TPluginState {
  // The data folder, without a trailing separator; paths below it are
  // formed with '/'. Set by Global Setup, kept for the life of the process.
  std::string dataFolder;
  int32_t pluginId = 0;  // from the host's registration

  // Name of the project the last Render saw; empty after Global Setup.
  // Compared whole, whatever its length.
  std::string lastProjectName;
  // Render rebuilds the model while this is set (set at load and when the
  // project name changes).
  bool rebuildModel = true;

  // Size and row bytes of the input layer; -1 after Global Setup.
  int32_t layerWidth = -1;
  int32_t layerHeight = -1;
  int32_t layerRowBytes = -1;

  // The animated model and its untouched copy, each owned here: freed when
  // dropped, holding no model (not a stale handle) afterwards. Outside a
  // build both hold a model exactly while modelReady; no caller may use them
  // while it is false.
  common::TOwnedModel workingModel;
  common::TOwnedModel pristineModel;
  bool modelReady = false;

  // Mirrors "Apply Correction Color"; cleared when the correction cannot be
  // computed.
  bool correctionActive = false;
  TColorCorrectionParameters colorCorrection{};

  // The definition array that puppet_lib allocated, and its record count.
  void *expressionDefs = nullptr;
  int32_t expressionCount = 0;

  TMuscleSliders muscleSliders;
};

// The process-wide instance.
TPluginState &State();

// The definition record l of the held array (l < expressionCount).
const MuscleDefinition &DefinitionAt(const TPluginState &state, int32_t l);

}  // namespace masquer
