#include "kernel_table.h"

#include <cmath>

#include "state.h"

namespace sculpt_test {

void EnsureKernelTable() {
  std::vector<float> &table = sculpt::State().kernelTable;
  if (table.size() == sculpt::kKernelTableLength) return;
  table.resize(sculpt::kKernelTableLength);
  for (size_t i = 0; i < table.size(); ++i) table[i] = std::sqrt(static_cast<float>(i));
}

}  // namespace sculpt_test
