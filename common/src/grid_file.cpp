#include "common/grid_file.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "common/file_contents.h"
#include "common/text_scanner.h"

namespace common {

namespace {

// A number counts only when it is the whole token: "66.5" is no count, and
// "1.5.5" no coordinate, rather than two numbers run together.
template <typename T>
std::optional<T> WholeToken(TextScanner &in, std::optional<T> value) {
  if (!value || !in.AtTokenEnd()) return std::nullopt;
  return value;
}

}  // namespace

GridStatus ParseGrid(std::string_view text, int64_t minCount, int64_t maxCount,
                     std::vector<float> &xy) {
  TextScanner in(text);
  const std::optional<int64_t> count = WholeToken(in, in.ReadDecimal());
  if (!count || *count < minCount || *count > maxCount || *count > INT32_MAX)
    return GridStatus::kMalformed;
  std::vector<float> read;
  // Every coordinate takes at least two characters (a digit and a
  // separator), so the text bounds what the count may reserve.
  read.reserve(static_cast<size_t>(std::min<int64_t>(*count * 2, int64_t(text.size() / 2))));
  for (int64_t i = 0; i < *count * 2; ++i) {
    const std::optional<float> v = WholeToken(in, in.ReadFloat());
    if (!v) return GridStatus::kMalformed;
    read.push_back(*v);
  }
  xy = std::move(read);
  return GridStatus::kOk;
}

GridStatus ReadGridFile(const std::string &path, int64_t minCount, int64_t maxCount,
                        std::vector<float> &xy) {
  const std::optional<std::string> text = ReadFileContents(path);
  if (!text) return GridStatus::kCannotOpen;
  return ParseGrid(*text, minCount, maxCount, xy);
}

}  // namespace common
