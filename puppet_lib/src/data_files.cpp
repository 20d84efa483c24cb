/*
 * Reads the library's grid and head-field files and builds the paths of its data files. Both
 * readers share ReadGridValues, which runs common::ReadGridFile under the kMaxFileEntries cap and
 * turns its status into 0, -1 or -2. ReadGridFile then truncates the values into points, while
 * ReadHeadFieldFile keeps them as float pairs. The path helpers join names onto the data folder
 * that Library() holds.
 */
#include "data_files.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/file_contents.h"
#include "common/grid_file.h"
#include "library_state.h"
#include "puppet_lib/puppet_lib.h"

namespace puppet {

namespace {

// trunc(v) as int32, when v lies in int32 range.
std::optional<int32_t> TruncToInt(float v) {
  // NaN fails both tests. The lower bound is the float just below INT32_MIN, so -2147483648.0f
  // itself passes.
  if (!(v > -2147483904.0f && v < 2147483648.0f)) return std::nullopt;
  return static_cast<int32_t>(v);
}

// The values of a file in the grid format, as the library's status: a file
// that cannot be opened fails, one that can but is malformed is unusable.
int32_t ReadGridValues(const std::string &path, size_t minimumCount, std::vector<float> &values) {
  switch (common::ReadGridFile(path, static_cast<int64_t>(minimumCount), kMaxFileEntries, values)) {
    case common::GridStatus::kCannotOpen:
      return PUPPET_ERR_FAILED;
    case common::GridStatus::kMalformed:
      return PUPPET_ERR_UNUSABLE_FILE;
    case common::GridStatus::kOk:
      break;
  }
  return PUPPET_OK;
}

}  // namespace

int32_t ReadGridFile(const std::string &path, std::vector<TPointi> &out, size_t minimumCount) {
  std::vector<float> xy;
  const int32_t r = ReadGridValues(path, minimumCount, xy);
  if (r != PUPPET_OK) return r;
  // Values are taken two at a time as x then y; an unpaired last value would get no point.
  std::vector<TPointi> points(xy.size() / 2);
  for (size_t i = 0; i < points.size(); ++i) {
    const std::optional<int32_t> x = TruncToInt(xy[2 * i]), y = TruncToInt(xy[2 * i + 1]);
    // One value out of range rejects the whole file, leaving `out` as it was.
    if (!x || !y) return PUPPET_ERR_UNUSABLE_FILE;
    points[i] = {*x, *y};
  }
  out = std::move(points);
  return PUPPET_OK;
}

int32_t ReadHeadFieldFile(const std::string &path, std::vector<THeadFieldPair> &out) {
  // A head field has the grid format: a count, then that many pairs.
  std::vector<float> pairs;
  const int32_t r = ReadGridValues(path, 0, pairs);
  if (r != PUPPET_OK) return r;
  out.resize(pairs.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = {pairs[2 * i], pairs[2 * i + 1]};
  return PUPPET_OK;
}

std::string DataFileTrouble(const std::string &path, const std::string &otherwise) {
  const common::DataFileKind kind = common::ExamineDataFile(path);
  if (kind == common::DataFileKind::kRegular) return otherwise;
  return common::DataFileProblem(kind);
}

std::string JoinPath(const std::string &folder, const std::string &name) {
  if (folder.empty()) return name;
  // JoinPath("data", "x.png") and JoinPath("data/", "x.png") both give "data/x.png".
  if (folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + '/' + name;
}

std::string MakeDataFilePath(const std::string &name) { return JoinPath(Library().DataPath, name); }

// An empty folder stays empty rather than becoming "/".
std::string FolderWithSeparator(const std::string &folder) { return JoinPath(folder, ""); }

bool PathExists(const std::string &path) {
  std::error_code error;
  // The error_code overload turns a filesystem error into false instead of throwing.
  return std::filesystem::exists(path, error);
}

std::string ReplaceExtension(const std::string &path, const std::string &extension) {
  const size_t dot = path.rfind('.');
  // For example, ReplaceExtension("a.b/c", ".grd") gives "a.grd".
  if (dot == std::string::npos) return path + extension;
  return path.substr(0, dot) + extension;
}

}  // namespace puppet
