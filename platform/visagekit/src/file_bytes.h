// Whole-file reads and writes for the codecs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vsk {

// Reads the regular file at `path` (symbolic links followed) into `bytes`.
// VSK_ERR_FILE when it cannot be opened or read whole, or is not a regular
// file: a folder, a device such as /dev/zero, a named pipe (never waited
// on) or a socket. VSK_ERR_FORMAT when it is larger than any image file
// the library accepts (kMaxBytes plus headers); nothing is read then.
int32_t ReadFileBytes(const char *path, std::vector<uint8_t> &bytes);

// Writes `bytes` to `path`, replacing the file. VSK_ERR_FILE on failure.
int32_t WriteFileBytes(const char *path, const std::vector<uint8_t> &bytes);

}  // namespace vsk
