// Expression files (vertex blocks) through VSK_LoadExpressionToModel.
#include <cstdint>

#include "fuzz_input.h"
#include "sculptlib/sculptlib.h"

// Loads each fuzz input as an expression file into one model, which is made once by VSK_InitModel
// and reused for every later input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static TModelHandle model = [] {
    TModelHandle m = -1;
    VSK_InitModel(&m, 0);
    return m;
  }();
  VSK_LoadExpressionToModel(model, fuzz::WriteInput("expression.dat", data, size).c_str());
  return 0;
}
