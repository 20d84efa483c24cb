// sqrt.dat, the radial-basis kernel table of the data folder, through
// VSK_InitRBF.
#include <cstdint>

#include "fuzz_input.h"
#include "sculptlib/sculptlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::WriteInput("sqrt.dat", data, size);
  VSK_InitRBF(fuzz::ScratchFolder().c_str());
  return 0;
}
