#include "data_files.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/file_contents.h"
#include "common/grid_file.h"
#include "common/text_scanner.h"
#include "library_state.h"

namespace puppet {

namespace {

// The count at the head of a grid or head-field file, when it is one the
// reader may allocate for.
std::optional<size_t> ReadCount(common::TextScanner &in) {
  const std::optional<int64_t> count = in.ReadDecimal();
  if (!count || *count < 0 || *count > kMaxFileEntries) return std::nullopt;
  return static_cast<size_t>(*count);
}

// trunc(v) as int32, when v lies in int32 range.
std::optional<int32_t> TruncToInt(float v) {
  if (!(v > -2147483904.0f && v < 2147483648.0f)) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Reads `count` pairs of reals after the count and passes each to `keep`,
// which answers false to reject it. False when the file ends early or a
// value is rejected.
template <typename Keep>
bool ReadPairs(common::TextScanner &in, size_t count, Keep keep) {
  for (size_t i = 0; i < count; ++i) {
    const std::optional<float> a = in.ReadFloat();
    const std::optional<float> b = a ? in.ReadFloat() : std::nullopt;
    if (!b || !keep(*a, *b)) return false;
  }
  return true;
}

}  // namespace

int32_t ReadGridFile(const std::string &path, std::vector<TPointi> &out, size_t minimumCount) {
  std::vector<float> xy;
  switch (common::ReadGridFile(path, static_cast<int64_t>(minimumCount), kMaxFileEntries, xy)) {
    case common::GridStatus::kCannotOpen: return -1;
    case common::GridStatus::kMalformed: return -2;
    case common::GridStatus::kOk: break;
  }
  std::vector<TPointi> points(xy.size() / 2);
  for (size_t i = 0; i < points.size(); ++i) {
    const std::optional<int32_t> x = TruncToInt(xy[2 * i]), y = TruncToInt(xy[2 * i + 1]);
    if (!x || !y) return -2;
    points[i] = {*x, *y};
  }
  out = std::move(points);
  return 0;
}

int32_t ReadHeadFieldFile(const std::string &path, std::vector<THeadFieldPair> &out) {
  const std::optional<std::string> text = common::ReadFileContents(path);
  if (!text) return -1;
  common::TextScanner in(*text);
  const std::optional<size_t> count = ReadCount(in);
  if (!count) return -2;
  std::vector<THeadFieldPair> pairs;
  pairs.reserve(*count);
  const bool complete = ReadPairs(in, *count, [&](float index, float value) {
    pairs.emplace_back(index, value);
    return true;
  });
  if (!complete) return -2;
  out = std::move(pairs);
  return 0;
}

std::string JoinPath(const std::string &folder, const std::string &name) {
  if (folder.empty()) return name;
  if (folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + '/' + name;
}

std::string MakeDataFilePath(const std::string &name) { return JoinPath(Library().DataPath, name); }

std::string FolderWithSeparator(const std::string &folder) { return JoinPath(folder, ""); }

bool PathExists(const std::string &path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

std::string ReplaceExtension(const std::string &path, const std::string &extension) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return path + extension;
  return path.substr(0, dot) + extension;
}

}  // namespace puppet
