// VSK_InitAvatars: the library's start-up, the only writer of its state.
#include <string>

#include "common/export_guard.h"
#include "data_files.h"
#include "failure_note.h"
#include "library_state.h"
#include "puppet_lib/puppet_lib.h"
#include "vnr_lib/vnr_lib.h"

using namespace puppet;

namespace {

// A frontal grid the model builder can pose a head to: its eye centres
// apart (at least a pixel) and every point inside the square rendering of
// side renderSize once moved from the centre to pixels. The builder
// converts and projects these points in int32 arithmetic, which this keeps
// far from its limits. "" when sound, else what is wrong.
std::string FrontalGridProblem(const std::vector<TPointi> &grid, int32_t renderSize) {
  const int64_t half = renderSize / 2;
  for (size_t i = 0; i < grid.size(); ++i) {
    const int64_t x = grid[i].x + half, y = grid[i].y + half;
    if (x < 0 || y < 0 || x >= renderSize || y >= renderSize) {
      return "point " + std::to_string(i) + " lies outside the " + std::to_string(renderSize) +
             "-pixel rendering";
    }
  }
  const int64_t dx = int64_t{grid[1].x} - grid[0].x, dy = int64_t{grid[1].y} - grid[0].y;
  if (dx * dx + dy * dy < 1) return "the two eye centres coincide (a degenerate grid)";
  return "";
}

// Reads a frontal grid into `grid`, which is replaced only when the file
// holds at least 66 sound points; the first 66 are kept, as the builder
// reads them.
int32_t ReadFrontalGrid(const char *name, int32_t renderSize, std::vector<TPointi> &grid) {
  const std::string path = MakeDataFilePath(name);
  std::vector<TPointi> read;
  const int32_t r = ReadGridFile(path, read, VSK_FEATURE_POINT_COUNT);
  if (r == -1) return Fail(PUPPET_ERR_FAILED, path, DataFileTrouble(path, "cannot be opened"));
  if (r != 0) {
    return Fail(PUPPET_ERR_UNUSABLE_FILE, path,
                "not a grid of at least 66 points (a count or coordinate malformed, missing or out "
                "of range)");
  }
  read.resize(VSK_FEATURE_POINT_COUNT);
  if (const std::string problem = FrontalGridProblem(read, renderSize); !problem.empty()) {
    return Fail(PUPPET_ERR_UNUSABLE_FILE, path, problem);
  }
  grid = std::move(read);
  return PUPPET_OK;
}

}  // namespace

extern "C" PUPPET_API int32_t VSK_InitAvatars(const char *dataPath, int32_t renderSize) {
  return common::Guarded([&]() -> int32_t {
    ClearFailure();
    if (!dataPath) return PUPPET_ERR_FAILED;
    TLibraryState &state = LibraryForInit();
    state.RenderSize = renderSize;
    state.DataPath = dataPath;
    const std::string folder = FolderWithSeparator(state.DataPath);
    if (const int32_t r = VSK_InitSculpt(folder.c_str()); r < 0) {
      return Fail(r, folder,
                  "the head-model data (base heads, alpha mask, teeth and socket images, point "
                  "tables) cannot be read whole");
    }
    if (const int32_t r = VSK_BeginRendering(renderSize, renderSize); r < 0) {
      return Fail(r, folder, "no rendering of " + std::to_string(renderSize) + " pixels a side");
    }
    if (const int32_t r = VNR_InitRGBLab_buf(folder.c_str()); r < 0) {
      return Fail(r, folder,
                  "RGBToLAB.dat or LABToRGB.dat is missing, not a regular file, or not "
                  "48 MiB");
    }
    if (const int32_t r = ReadFrontalGrid("frontal.grd", renderSize, state.FrontalGrid); r < 0) {
      return r;
    }
    return ReadFrontalGrid("frontal_baby.grd", renderSize, state.BabyFrontalGrid);
  });
}
