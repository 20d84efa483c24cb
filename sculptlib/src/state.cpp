/*
 * Keeps one process-wide state and finds models in its table by handle.
 */
#include "state.h"

namespace sculpt {

SculptState &State() {
  static SculptState state;
  return state;
}

TModel *FindModel(TModelHandle handle) {
  auto &table = State().modelTable;
  if (handle < 0 || static_cast<size_t>(handle) >= table.size()) return nullptr;
  return table[handle].get();
}

}  // namespace sculpt
