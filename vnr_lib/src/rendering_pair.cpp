// Exports: the rendering start/end pair. On this platform the head-model
// library renders without a window, so the pair only starts and ends its
// rendering.
#include "sculptlib/sculptlib.h"
#include "vnr_lib/vnr_lib.h"

extern "C" {

int32_t VNR_CreateWindowAndBeginRendering(int32_t width, int32_t height) {
  return VSK_BeginRendering(width, height);
}

int32_t VNR_FreeWindowEndRendering(void) {
  VSK_EndRendering();
  return VNR_OK;
}

}  // extern "C"
