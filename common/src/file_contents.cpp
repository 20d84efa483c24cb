#include "common/file_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace common {

namespace {

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};

DataFileKind KindOf(const struct stat &info, uint64_t maxBytes) {
  if (!S_ISREG(info.st_mode)) return DataFileKind::kNotRegular;
  if (static_cast<uint64_t>(info.st_size) > maxBytes) return DataFileKind::kTooLarge;
  return DataFileKind::kRegular;
}

}  // namespace

DataFileKind ExamineDataFile(const std::string &path, uint64_t maxBytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return DataFileKind::kMissing;
  return KindOf(info, maxBytes);
}

const char *DataFileProblem(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::kRegular:
      return "";
    case DataFileKind::kMissing:
      return "not found";
    case DataFileKind::kNotRegular:
      return "not a regular file";
    case DataFileKind::kTooLarge:
      return "far larger than any data file";
  }
  return "";
}

std::optional<std::string> ReadFileContents(const std::string &path, uint64_t maxBytes) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer; what was
  // opened is then examined before anything is read from it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || KindOf(info, maxBytes) != DataFileKind::kRegular) {
    ::close(fd);
    return std::nullopt;
  }
  std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
  if (!file) {
    ::close(fd);
    return std::nullopt;
  }
  std::string contents;
  char chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    // A file that grows while it is read is held to the same limit.
    if (contents.size() + got > maxBytes) return std::nullopt;
    contents.append(chunk, got);
  }
  if (std::ferror(file.get())) return std::nullopt;
  return contents;
}

}  // namespace common
