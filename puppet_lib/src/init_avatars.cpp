// VSK_InitAvatars: the library's start-up, the only writer of its state.
#include "data_files.h"
#include "common/export_guard.h"
#include "library_state.h"
#include "puppet_lib/puppet_lib.h"
#include "vnr_lib/vnr_lib.h"

using namespace puppet;

namespace {

// Reads a frontal grid into `grid`, which is replaced only when the file
// holds 66 points.
int32_t ReadFrontalGrid(const char *name, std::vector<TPointi> &grid) {
  return ReadGridFile(MakeDataFilePath(name), grid, VSK_FEATURE_POINT_COUNT);
}

}  // namespace

extern "C" PUPPET_API int32_t VSK_InitAvatars(const char *dataPath, int32_t renderSize) {
  return common::Guarded([&]() -> int32_t {
    if (!dataPath) return PUPPET_ERR_FAILED;
    TLibraryState &state = LibraryForInit();
    state.RenderSize = renderSize;
    state.DataPath = dataPath;
    const std::string folder = FolderWithSeparator(state.DataPath);
    if (const int32_t r = VSK_InitSculpt(folder.c_str()); r < 0) return r;
    if (const int32_t r = VSK_BeginRendering(renderSize, renderSize); r < 0) return r;
    if (const int32_t r = VNR_InitRGBLab_buf(folder.c_str()); r < 0) return r;
    if (const int32_t r = ReadFrontalGrid("frontal.grd", state.FrontalGrid); r < 0) return r;
    if (const int32_t r = ReadFrontalGrid("frontal_baby.grd", state.BabyFrontalGrid); r < 0) {
      return r;
    }
    return PUPPET_OK;
  });
}
