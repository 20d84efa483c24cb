/*
 * Fetches the host's main window handle through a short-lived SuiteHandler.
 */
#include "host_window.h"

#include "host_suites.h"

namespace masquer {

void *HostMainWindow(const PF_InData *in_data) {
  void *window = nullptr;
  SuiteHandler suites(in_data);
  // A nonzero result gives nullptr; a missing suite throws SuiteMissing instead.
  if (suites.Utility().AEGP_GetMainHWND(&window) != 0) return nullptr;
  return window;
}

}  // namespace masquer
