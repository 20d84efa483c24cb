// Base-head files (.face) of the data folder, through the reader
// VSK_InitSculpt uses.
#include <cstdint>
#include <vector>

#include "data_files.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<sculpt::TRegion> regions;
  sculpt::ReadFaceFile(fuzz::WriteInput("head.face", data, size), regions);
  return 0;
}
