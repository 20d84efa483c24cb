// Reading a whole data file into memory.
#pragma once

#include <optional>
#include <string>

namespace common {

// The whole contents of the file at `path`, or nothing when it cannot be
// opened or read. A folder, or anything else that opens but gives no bytes
// without an error, counts as "cannot be read"; an empty file gives "".
std::optional<std::string> ReadFileContents(const std::string &path);

}  // namespace common
