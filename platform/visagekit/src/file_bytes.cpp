#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "image.h"

namespace vsk {
namespace {

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The largest file that can hold an image within the limits: its pixels
// uncompressed, with room for headers and palettes.
constexpr int64_t kMaxFileBytes = kMaxBytes + (int64_t{1} << 20);

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads up to `size` bytes, fewer only at the end of the file; the count
// read, or -1 on a read error.
int64_t ReadUpTo(int fd, uint8_t *to, int64_t size) {
  int64_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, to + got, static_cast<size_t>(size - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += n;
  }
  return got;
}

}  // namespace

int32_t ReadFileBytes(const char *path, std::vector<uint8_t> &bytes) {
  // O_NONBLOCK: a named pipe must not make the open wait for a writer; what
  // was opened is examined before anything is read from it.
  const Descriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return VSK_ERR_FILE;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return VSK_ERR_FILE;
  if (info.st_size > kMaxFileBytes) return VSK_ERR_FORMAT;
  // Exactly the size examined: a file that grows meanwhile is read no
  // further, one cut short fails.
  bytes.resize(static_cast<size_t>(info.st_size));
  if (ReadUpTo(file.get(), bytes.data(), info.st_size) != info.st_size) return VSK_ERR_FILE;
  return VSK_OK;
}

int32_t WriteFileBytes(const char *path, const std::vector<uint8_t> &bytes) {
  File file(std::fopen(path, "wb"));
  if (!file) return VSK_ERR_FILE;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    return VSK_ERR_FILE;
  return std::fclose(file.release()) == 0 ? VSK_OK : VSK_ERR_FILE;
}

}  // namespace vsk
