/*
 * Fills the library's global kernel table with sqrt(i) for each index, so tests can warp without
 * loading the data folder's table file.
 */
#include "kernel_table.h"

#include <cmath>

#include "state.h"

namespace sculpt_test {

void EnsureKernelTable() {
  sculpt::SculptState &state = sculpt::State();
  // A table already at full length, whether loaded or filled earlier, is kept; any other size,
  // including empty, is rebuilt.
  if (state.kernelTable.size() == sculpt::kKernelTableLength) return;
  state.kernelTable.resize(sculpt::kKernelTableLength);
  for (size_t i = 0; i < state.kernelTable.size(); ++i) {
    state.kernelTable[i] = std::sqrt(static_cast<float>(i));
  }
  // Records that the contents are exact square roots, alongside the values themselves.
  state.kernelTableIsRoot = true;
}

}  // namespace sculpt_test
