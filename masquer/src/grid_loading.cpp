/*
 * Lets the user pick a grid file, reads it with ReadGridFile, and writes its 66 points into the X
 * and Y grid parameters. Each value is flagged as changed.
 */
#include "grid_loading.h"

#include "effect_host/services.h"
#include "grid_file.h"
#include "host_window.h"
#include "messages.h"
#include "param_indices.h"

namespace masquer {

void LoadAlphaGrid(const PF_InData *in_data, PF_OutData *out_data, PF_ParamDef *params[]) {
  static const EHS_FileFilter kFilters[] = {{"All", "*.*"}, {"GRID", "*.GRD"}};
  EHS_FileDialog dialog{EHS_DIALOG_OPEN,
                        HostMainWindow(in_data),
                        kFilters,
                        2,
                        1,
                        EHS_FILE_MUST_EXIST | EHS_PATH_MUST_EXIST | EHS_HIDE_READONLY,
                        nullptr};
  char path[4096] = "";
  // Any result other than 1, such as a cancel or an error, leaves the parameters untouched.
  if (EHS_ShowFileDialog(&dialog, path, sizeof path) != 1) return;
  FeatureGrid grid;
  // grid is filled only on kOk, so the early returns leave no partial values in the parameters.
  switch (ReadGridFile(path, grid)) {
    case GridFileResult::kCannotRead:
      ReportMessage(in_data, out_data, "Cannot read file");
      return;
    case GridFileResult::kWrongCount:
      ReportMessage(in_data, out_data, "The number of points in grid file is not %d",
                    kGridPointCount);
      return;
    case GridFileResult::kOk:
      break;
  }
  // Both coordinates of point k are set through GridPointX and GridPointY and flagged with
  // PF_ChangeFlag_CHANGED_VALUE, so the host sees each new value.
  for (int32_t k = 0; k < kGridPointCount; ++k) {
    params[GridPointX(k)]->u.fs_d.value = grid[k].x;
    params[GridPointY(k)]->u.fs_d.value = grid[k].y;
    params[GridPointX(k)]->change_flags |= PF_ChangeFlag_CHANGED_VALUE;
    params[GridPointY(k)]->change_flags |= PF_ChangeFlag_CHANGED_VALUE;
  }
}

}  // namespace masquer
