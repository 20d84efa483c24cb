#include "file_bytes.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "image.h"

namespace vsk {
namespace {

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr int64_t kMaxFileBytes = kMaxBytes + (int64_t{1} << 20);

}  // namespace

int32_t ReadFileBytes(const char *path, std::vector<uint8_t> &bytes) {
  // A folder opens on some systems and reports a size; it is no file to read.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return VSK_ERR_FILE;
  File file(std::fopen(path, "rb"));
  if (!file) return VSK_ERR_FILE;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return VSK_ERR_FILE;
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return VSK_ERR_FILE;
  if (size > kMaxFileBytes) return VSK_ERR_FORMAT;
  bytes.resize(static_cast<size_t>(size));
  if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    return VSK_ERR_FILE;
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
