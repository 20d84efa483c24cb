// The two grid exports, on the .grd reader the libraries share.
#include <algorithm>
#include <string>
#include <vector>

#include "common/export_guard.h"
#include "common/grid_file.h"
#include "vnr_lib/vnr_lib.h"

namespace vnr {
namespace {

// The grid at `path` as x, y floats, or -1.
int32_t ReadGrid(const char *path, std::vector<float> &xy) {
  if (!path) return VNR_ERR_FAILED;
  return common::ReadGridFile(path, 0, INT32_MAX, xy) == common::GridStatus::kOk ? 0 : -1;
}

}  // namespace
}  // namespace vnr

using namespace vnr;

extern "C" {

int32_t VNR_GetGridSizeFromFile(const char *path, int32_t *count) {
  return common::Guarded([&] {
    std::vector<float> xy;
    if (!count || ReadGrid(path, xy) != 0) return VNR_ERR_FAILED;
    *count = static_cast<int32_t>(xy.size() / 2);
    return VNR_OK;
  });
}

int32_t VNR_LoadGridFromFile(const char *path, float *xy, int32_t n) {
  return common::Guarded([&] {
    std::vector<float> grid;
    if (ReadGrid(path, grid) != 0) return VNR_ERR_FAILED;
    if (n < 1) return VNR_OK;
    if (!xy) return VNR_ERR_FAILED;
    std::copy_n(grid.begin(), std::min(grid.size(), 2 * static_cast<size_t>(n)), xy);
    return VNR_OK;
  });
}

}  // extern "C"
