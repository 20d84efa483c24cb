// The radial-basis kernel table, filled in memory for tests that warp
// without the data folder.
#pragma once

namespace sculpt_test {

// Fills the library's kernel table with sqrt(i) unless it is loaded.
void EnsureKernelTable();

}  // namespace sculpt_test
