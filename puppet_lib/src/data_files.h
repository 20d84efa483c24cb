// The library's data files: grid files, head-field files and the paths of
// files in the data folder.
//
// Text numbers are read the same whatever the process locale. A count that
// is negative or above kMaxFileEntries fails before anything is allocated,
// and the caller's list is replaced only when the whole file was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "visagekit/feature_points.h"

namespace puppet {

// More entries than any grid or head-field file of the data folder holds.
inline constexpr int64_t kMaxFileEntries = 1 << 20;

// One (vertex index, weight) pair of a head-field file, both as read.
using THeadFieldPair = std::pair<float, float>;

// Reads a .grd file: a count, then that many "x y" pairs of reals, each
// coordinate truncated toward zero. Returns 0; -1 when the file cannot be
// opened; -2 when the count is negative or too large, a pair is missing or
// not a finite number in int32 range, or the file holds fewer than
// `minimumCount` points. `out` is untouched unless the result is 0.
int32_t ReadGridFile(const std::string &path, std::vector<TPointi> &out, size_t minimumCount = 0);

// Reads a head-field file: a count, then that many (index, value) pairs of
// reals, kept as read. Returns 0; -1 when the file cannot be opened; -2 when
// the count or a number is not a whole token ("66.5", "0x10"), the count is
// negative or too large, or a pair is missing or not finite. `out` is
// untouched unless the result is 0.
int32_t ReadHeadFieldFile(const std::string &path, std::vector<THeadFieldPair> &out);

// What keeps `path` from being read as a data file ("not found", "not a
// regular file", "far larger than any data file"), or `otherwise` when it
// is a regular file that a reader still refused.
std::string DataFileTrouble(const std::string &path, const std::string &otherwise);

// `folder` and `name` joined by one '/': nothing is added when the folder
// already ends with '/' or '\', and an empty folder leaves the name alone.
std::string JoinPath(const std::string &folder, const std::string &name);

// The data file `name` (which may hold subfolders such as "expr/x.bin")
// in the folder given to VSK_InitAvatars.
std::string MakeDataFilePath(const std::string &name);

// The folder as Sculptlib and vnr_lib take it: ending with a separator, so
// that file names appended to it directly land inside it.
std::string FolderWithSeparator(const std::string &folder);

// True when a file or folder exists at `path` (access rights not tested).
bool PathExists(const std::string &path);

// `path` up to, not including, its last '.', followed by `extension` (which
// carries its own dot, e.g. ".grd"); a path without '.' gets the extension
// appended. The last '.' of the whole path counts, even in a folder name.
std::string ReplaceExtension(const std::string &path, const std::string &extension);

}  // namespace puppet
