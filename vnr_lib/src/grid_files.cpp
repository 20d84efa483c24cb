// Grid-file parsing and the two grid exports.
#include "grid_files.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <algorithm>

#include "detail/export_guard.h"
#include "vnr_lib/vnr_lib.h"

namespace vnr {
namespace {

// One whitespace-separated number at *pos, like a scan of "%d" or "%f": a
// leading '+' is allowed; *pos moves past it on success.
template <typename T>
bool NextNumber(const std::string &text, size_t *pos, T *value) {
  size_t p = *pos;
  while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
  if (p < text.size() && text[p] == '+') ++p;
  const char *begin = text.data() + p;
  const char *end = text.data() + text.size();
  const auto [next, error] = std::from_chars(begin, end, *value);
  if (error != std::errc() || next == begin) return false;
  *pos = static_cast<size_t>(next - text.data());
  return true;
}

}  // namespace

std::optional<TGridFile> ParseGrid(const std::string &text, size_t maxPairs) {
  TGridFile grid;
  size_t pos = 0;
  if (!NextNumber(text, &pos, &grid.count)) return std::nullopt;
  float x = 0, y = 0;
  while (grid.xy.size() < 2 * maxPairs && NextNumber(text, &pos, &x) &&
         NextNumber(text, &pos, &y)) {
    grid.xy.push_back(x);
    grid.xy.push_back(y);
  }
  return grid;
}

std::optional<std::string> ReadTextFile(const char *path) {
  if (!path) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace vnr

using namespace vnr;

extern "C" {

int32_t VNR_GetGridSizeFromFile(const char *path, int32_t *count) {
  return Guarded([&] {
    if (!count) return -1;
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) return -1;
    const std::optional<TGridFile> grid = ParseGrid(*text, 0);
    if (!grid) return -1;
    *count = grid->count;
    return 0;
  });
}

int32_t VNR_LoadGridFromFile(const char *path, float *xy, int32_t n) {
  return Guarded([&] {
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) return -1;
    if (n < 1) return 0;
    if (!xy) return -1;
    const std::optional<TGridFile> grid = ParseGrid(*text, static_cast<size_t>(n));
    if (grid) std::copy(grid->xy.begin(), grid->xy.end(), xy);
    return 0;
  });
}

}  // extern "C"
