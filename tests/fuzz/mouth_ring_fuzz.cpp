// list7.txt of the data folder (the inner-mouth ring), through the reader
// VSK_InitSculpt uses.
#include <cstdint>
#include <vector>

#include "data_files.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<int32_t> ring;
  sculpt::ReadInnerMouthRing(fuzz::WriteInput("list7.txt", data, size), ring);
  return 0;
}
