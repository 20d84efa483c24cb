// Library life and detection settings.
#include "api_support.h"
#include "detection_settings.h"

using namespace vsk;

extern "C" {

// The argument is ignored. The call only sets the flag and succeeds every time.
VSK_API int32_t VSK_Initialize(const char *) {
  SetInitialized(true);
  return VSK_OK;
}

VSK_API int32_t VSK_Finalize(void) {
  return Guarded([]() -> int32_t {
    // Images are cleared before the flag drops, so no handle survives finalisation.
    ClearImages();
    SetInitialized(false);
    return VSK_OK;
  });
}

VSK_API int32_t VSK_SetFaceDetectionParameters(bool findAll, bool refine, int32_t maxSide) {
  if (maxSide < 0) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    // Copying the current settings and changing only these fields keeps the threshold set
    // elsewhere. A maxSide of 0 is accepted.
    DetectionSettings s = CurrentSettings();
    s.findAll = findAll;
    s.refine = refine;
    s.maxSide = maxSide;
    StoreSettings(s);
    return VSK_OK;
  });
}

VSK_API int32_t VSK_SetFaceDetectionThreshold(int32_t threshold) {
  // Only thresholds from 0 to 10, both included, are accepted.
  if (threshold < 0 || threshold > 10) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    DetectionSettings s = CurrentSettings();
    s.threshold = threshold;
    StoreSettings(s);
    return VSK_OK;
  });
}

}  // extern "C"
