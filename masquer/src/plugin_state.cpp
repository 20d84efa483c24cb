/*
 * Provides the process-wide state record, created on first use, and indexed access to definitions.
 */
#include "plugin_state.h"

namespace masquer {

TPluginState &State() {
  static TPluginState state;
  return state;
}

const MuscleDefinition &DefinitionAt(const TPluginState &state, int32_t l) {
  return static_cast<const MuscleDefinition *>(state.expressionDefs)[l];
}

}  // namespace masquer
