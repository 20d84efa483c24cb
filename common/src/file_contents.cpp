#include "common/file_contents.h"

#include <cstdio>
#include <memory>

namespace common {

namespace {

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};

}  // namespace

std::optional<std::string> ReadFileContents(const std::string &path) {
  // fopen accepts a folder on some systems; its first read then fails, and
  // that failure is what tells it apart from an empty file.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::string contents;
  char chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) contents.append(chunk, got);
  if (std::ferror(file.get())) return std::nullopt;
  return contents;
}

}  // namespace common
