// grd66.txt of the data folder (feature point to face-mesh vertex), through
// the reader VSK_InitSculpt uses.
#include <cstdint>
#include <vector>

#include "data_files.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<int32_t> map;
  sculpt::ReadPointVertexMap(fuzz::WriteInput("grd66.txt", data, size), map);
  return 0;
}
