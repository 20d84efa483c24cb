/*
 * Lets the user pick an image file and adds it to the host project as footage and as a layer of
 * the active composition. Each host call uses the handle returned by the call before it. The chain
 * of error checks skips every later step once one call fails.
 */
#include "photo_import.h"

#include <vector>

#include "effect_host/services.h"
#include "host_suites.h"
#include "host_window.h"
#include "plugin_state.h"

namespace masquer {

PF_Err ImportPhotoAsLayer(const PF_InData *in_data) {
  static const EHS_FileFilter kFilters[] = {{"All", "*.*"}, {"JPEG", "*.JPG"}, {"PNG", "*.PNG"}};
  EHS_FileDialog dialog{EHS_DIALOG_OPEN,
                        HostMainWindow(in_data),
                        kFilters,
                        3,
                        0,
                        EHS_FILE_MUST_EXIST | EHS_PATH_MUST_EXIST | EHS_HIDE_READONLY,
                        nullptr};
  char path[4096] = "";
  // Any dialog result other than 1, not only a cancel, returns 0 without touching the project.
  if (EHS_ShowFileDialog(&dialog, path, sizeof path) != 1) return 0;

  SuiteHandler suites(in_data);
  AEGP_ProjectH project = nullptr;
  AEGP_ItemH root = nullptr, active = nullptr, added = nullptr;
  AEGP_CompH comp = nullptr;
  AEGP_FootageH footage = nullptr;
  AEGP_LayerH layer = nullptr;
  PF_Err err = suites.Proj().AEGP_GetProjectByIndex(0, &project);
  if (!err) err = suites.Proj().AEGP_GetProjectRootFolder(project, &root);
  if (!err) err = suites.Item().AEGP_GetActiveItem(&active);
  if (!err) err = suites.Comp().AEGP_GetCompFromItem(active, &comp);
  // The buffer is sized in UTF-16 units to the path's byte count. Each UTF-8 byte yields at most
  // one unit, so any path that fit in `path` fits here.
  std::vector<A_UTF16Char> wide(sizeof path);
  if (!err && EHS_Utf8ToUtf16(path, wide.data(), wide.size()) < 0) err = PF_Err_BAD_CALLBACK_PARAM;
  if (!err)
    err = suites.Footage().AEGP_NewFootage(State().pluginId, wide.data(), nullptr, nullptr,
                                           AEGP_InterpretationStyle_NO_DIALOG_GUESS, nullptr,
                                           &footage);
  if (!err) err = suites.Footage().AEGP_AddFootageToProject(footage, root, &added);
  if (!err) err = suites.Layer().AEGP_AddLayer(added, comp, &layer);
  return err;
}

}  // namespace masquer
