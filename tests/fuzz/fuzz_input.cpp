/*
 * Gives each fuzz process its own scratch folder under the build tree, named by the process id and
 * removed at exit. It writes each input there under a fixed name, so readers that take only paths
 * can open it.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

const std::string &ScratchFolder() {
  static const std::string folder = [] {
    std::filesystem::path path = std::filesystem::path(MASQUER_BINARY_DIR) / "fuzz-scratch" /
                                 std::to_string(static_cast<long>(getpid()));
    std::filesystem::create_directories(path);
    // Static objects are gone by the time atexit handlers run; the handler
    // builds its own path.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::path(MASQUER_BINARY_DIR) / "fuzz-scratch" /
                                      std::to_string(static_cast<long>(getpid())),
                                  ignored);
    });
    // The trailing slash lets callers append a file name directly.
    return path.string() + "/";
  }();
  return folder;
}

std::string WriteInput(const std::string &name, const uint8_t *data, size_t size) {
  std::string path = ScratchFolder() + name;
  std::FILE *file = std::fopen(path.c_str(), "wb");
  bool written = file && (size == 0 || std::fwrite(data, 1, size, file) == size);
  // A close can fail after fwrite succeeded, so its result also decides whether the write counts.
  if (file && std::fclose(file) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

}  // namespace fuzz
