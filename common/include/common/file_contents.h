// Reading a whole data file into memory, and telling what a data file is
// before a reader opens it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace common {

// Larger than any file of the generated data folder that is read whole (the
// largest, sqrt.dat, holds 8 MiB): a bigger one is not a data file.
inline constexpr uint64_t kMaxDataFileBytes = uint64_t{64} << 20;

enum class DataFileKind {
  kRegular,     // a regular file (symbolic links followed) within the size limit
  kMissing,     // nothing there, or it cannot be examined
  kNotRegular,  // a folder, a device, a named pipe or a socket
  kTooLarge,    // a regular file above the size limit
};

// What is at `path`, examined without opening it, so that a named pipe
// cannot block the caller.
DataFileKind ExamineDataFile(const std::string &path, uint64_t maxBytes = kMaxDataFileBytes);

// A few words for a kind that is not kRegular ("not a regular file").
const char *DataFileProblem(DataFileKind kind);

// The whole contents of the regular file at `path`, or nothing when it
// cannot be opened or read, is not a regular file (a folder, a device, a
// named pipe: opened without waiting for a writer), or holds more than
// maxBytes. An empty file gives "".
std::optional<std::string> ReadFileContents(const std::string &path,
                                            uint64_t maxBytes = kMaxDataFileBytes);

}  // namespace common
