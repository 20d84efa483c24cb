// The Lab tables of the data folder through VNR_InitRGBLab_buf; the input
// serves as both tables.
#include <cstdint>

#include "fuzz_input.h"
#include "vnr_lib/vnr_lib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::WriteInput("RGBToLAB.dat", data, size);
  fuzz::WriteInput("LABToRGB.dat", data, size);
  if (VNR_InitRGBLab_buf(fuzz::ScratchFolder().c_str()) == 0) VNR_FreeRGBLab_buf();
  return 0;
}
