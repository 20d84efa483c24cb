// VRML head meshes through VSK_LoadModelVRML, then projected as the fit and
// the renderer project them.
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "sculptlib/sculptlib.h"

// Loads each input as a VRML head into one model, built once after rendering starts at 256 x 256.
// On success it projects the feature points, then each region's vertices into a buffer sized from
// that region's count; regions with a failed or non-positive count are skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static TModelHandle model = [] {
    VSK_BeginRendering(256, 256);
    TModelHandle m = -1;
    VSK_InitModel(&m, 0);
    return m;
  }();
  if (VSK_LoadModelVRML(fuzz::WriteInput("head.wrl", data, size).c_str(), model) != SCULPT_OK)
    return 0;
  TPointi points[VSK_FEATURE_POINT_COUNT];
  VSK_GetModel2DProjection(model, points);
  int32_t regions = 0;
  VSK_GetModelNumRegions(model, &regions);
  for (int32_t r = 0; r < regions; ++r) {
    int32_t n = 0;
    if (VSK_GetModelNumVertices(model, r, &n) != SCULPT_OK || n <= 0) continue;
    std::vector<TPointi> projected(static_cast<size_t>(n));
    VSK_ProjectModelVertices(model, r, projected.data());
  }
  return 0;
}
