/*
 * Finds Flipreel beside the host program and runs it as a child process. A launch failure, a
 * nonzero exit status or a missing or empty output each maps to an export code, and each failure
 * is noted for the message.
 */
#include "flipreel_runner.h"

#include <sys/stat.h>

#include <filesystem>

#include "effect_host/services.h"
#include "export_codes.h"
#include "messages.h"

namespace masquer {

std::string FlipreelPath() {
  char self[4096];
  // A length of zero or less means the host path could not be read; the empty result makes
  // RunFlipreel fail with kExportCannotCreate.
  if (EHS_GetHostProgramPath(self, sizeof self) <= 0) return std::string();
  return (std::filesystem::path(self).parent_path() / "Flipreel").string();
}

int RunFlipreel(const std::string &framePrefix, const std::string &gifPath, int fps) {
  const std::string tool = FlipreelPath();
  if (tool.empty()) {
    NoteFailure("the host program's folder, where Flipreel lives, is not known");
    return kExportCannotCreate;
  }
  const std::string rate = std::to_string(fps);
  // argv[0] is the tool path itself, and the list is nullptr-terminated.
  const char *argv[] = {tool.c_str(), framePrefix.c_str(), gifPath.c_str(), rate.c_str(), "8",
                        nullptr};
  int32_t status = -1;
  if (EHS_RunProcess(tool.c_str(), argv, &status) != EHS_OK) {
    NoteFailure("Flipreel cannot be started: " + tool);
    return kExportCannotCreate;
  }
  if (status != 0) {
    NoteFailure("Flipreel ended with status " + std::to_string(status) + ": " + tool);
    return kExportToolFailed;
  }
  // lstat: the GIF must be a regular file the tool wrote, not a link.
  struct stat info {};
  // A zero-size file counts as no GIF, so a tool that exits with 0 but writes nothing still fails.
  if (lstat(gifPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    NoteFailure("Flipreel wrote no GIF at " + gifPath);
    return kExportToolFailed;
  }
  return kExportOk;
}

}  // namespace masquer
