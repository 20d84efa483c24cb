// Folders of the running process and child processes.
#include "effect_host/services.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char **environ;

namespace {

// Copies `length` bytes of `text` into out, then `suffix` when not '\0', then
// the terminator; EHS_ERR_TOO_LONG (out emptied) when they do not fit. Writes
// straight into out, so nothing is allocated and nothing can throw.
int32_t CopyOut(const char *text, size_t length, char suffix, char *out, size_t size) {
  const size_t total = length + (suffix != '\0' ? 1 : 0);
  if (total + 1 > size) {
    out[0] = '\0';
    return EHS_ERR_TOO_LONG;
  }
  std::memcpy(out, text, length);
  if (suffix != '\0') out[length] = suffix;
  out[total] = '\0';
  return static_cast<int32_t>(total);
}

}  // namespace

extern "C" int32_t EHS_GetTempFolder(char *out, size_t size) {
  if (!out || size == 0) return EHS_ERR_BAD_ARG;
  const char *dir = std::getenv("TMPDIR");
  const char *folder = dir && *dir ? dir : "/tmp";
  const size_t length = std::strlen(folder);
  return CopyOut(folder, length, folder[length - 1] == '/' ? '\0' : '/', out, size);
}

extern "C" int32_t EHS_GetHostProgramPath(char *out, size_t size) {
  if (!out || size == 0) return EHS_ERR_BAD_ARG;
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0) {
    out[0] = '\0';
    return EHS_ERR_NOT_FOUND;
  }
  if (static_cast<size_t>(n) == sizeof buffer) {
    out[0] = '\0';
    return EHS_ERR_TOO_LONG;
  }
  return CopyOut(buffer, static_cast<size_t>(n), '\0', out, size);
}

extern "C" int32_t EHS_RunProcess(const char *path, const char *const argv[],
                                  int32_t *exit_status) {
  if (!path || !argv || !argv[0]) return EHS_ERR_BAD_ARG;
  pid_t pid = 0;
  // posix_spawn takes char *const[]; it does not change the strings.
  if (posix_spawn(&pid, path, nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0)
    return EHS_ERR_CANNOT_START;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return EHS_ERR_CANNOT_START;
  }
  if (exit_status) {
    *exit_status = WIFEXITED(status)     ? WEXITSTATUS(status)
                   : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                         : -1;
  }
  return EHS_OK;
}
