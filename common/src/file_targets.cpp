/*
 * Replaces a target file with a copy of a source by writing into a temporary file made next to the
 * target, then renaming it over the target only once every byte has been written, synced and
 * closed. MayReplace refuses targets that exist as folders, devices, pipes or sockets; it uses
 * lstat, so a symbolic link counts as replaceable. CopyReplacing returns an empty string on
 * success and otherwise a message naming the file. After any failure the temporary is unlinked and
 * the target keeps its old contents.
 */
#include "common/file_targets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace common {
namespace {

const char *KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Closes a descriptor on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// Loops because write may accept fewer bytes than asked; an interrupted call is retried, while an
// error or a zero-byte write ends with false.
bool WriteAll(int fd, const char *data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies every byte of `in` to `out`; the error text, or "" when whole.
std::string CopyBytes(int in, int out) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::strerror(errno);
    // End of input: the copy counts as whole only once fsync has pushed it to storage, before the
    // rename makes it visible.
    if (got == 0) return fsync(out) == 0 ? "" : std::strerror(errno);
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(got))) return std::strerror(errno);
  }
}

}  // namespace

int CreateTemporaryBeside(const std::string &target, std::string &name) {
  // mkstemp replaces the six X's in place, so `name` holds the real path afterwards; being beside
  // the target keeps the later rename within one directory.
  name = target + ".XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) return -1;
  // The umask can only be read by setting it, so it is set to 0 and at once restored; the file
  // then gets 0666 less the mask, e.g. mask 022 gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) {
    // errno is saved because close and unlink may overwrite it, and the caller reports the fchmod
    // error through errno.
    const int error = errno;
    close(fd);
    unlink(name.c_str());
    errno = error;
    return -1;
  }
  return fd;
}

bool MayReplace(const std::string &path, std::string *reason) {
  struct stat info {};
  // A path that cannot be examined, normally because it does not exist yet, is left for the open
  // or rename to report.
  if (lstat(path.c_str(), &info) != 0) return true;
  if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return true;
  if (reason) *reason = std::string("is ") + KindOf(info.st_mode) + ", not a regular file";
  return false;
}

std::string CopyReplacing(const std::string &source, const std::string &target) {
  std::string reason;
  if (!MayReplace(target, &reason)) return "\"" + target + "\" " + reason;
  Descriptor in;
  in.fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) return "cannot read \"" + source + "\": " + std::strerror(errno);
  std::string temporary;
  Descriptor out;
  out.fd = CreateTemporaryBeside(target, temporary);
  if (out.fd < 0) return "cannot write beside \"" + target + "\": " + std::strerror(errno);
  std::string failure = CopyBytes(in.fd, out.fd);
  // close can report a delayed write error, so it is checked before renaming; fd is then set to -1
  // so the Descriptor destructor does not close it again.
  if (failure.empty() && close(out.fd) != 0) failure = std::strerror(errno);
  out.fd = -1;
  if (failure.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
    failure = std::strerror(errno);
  if (failure.empty()) return "";
  // Reached only when copying, closing or renaming failed, so the temporary still exists under its
  // own name.
  unlink(temporary.c_str());
  return "cannot write \"" + target + "\": " + failure;
}

}  // namespace common
