// Where a finished file may be put.
//
// Every writer of a result the user names (Flipreel's GIF, the template
// archive, the host's copy of the exported GIF) writes a temporary file
// beside the target and renames it over the target when it is whole, so a
// failure leaves the old file as it was. rename replaces whatever has the
// target's name; these checks keep it to what a file may replace.
#pragma once

#include <string>

namespace common {

// Whether a new file may take the place of what is at `path` now: nothing,
// a regular file, or a symbolic link (rename replaces the link itself, never
// what it points to). A folder, device, named pipe or socket is never
// replaced; then `reason` (when given) says what is there, as in "is a
// device, not a regular file".
bool MayReplace(const std::string &path, std::string *reason = nullptr);

// A new empty file beside `target`, named target + ".XXXXXX" made unique,
// open for writing with the mode a new file gets under the umask (mkstemp
// alone gives 0600). Returns its descriptor and sets `name`; -1 with errno
// set when it cannot be made.
int CreateTemporaryBeside(const std::string &target, std::string &name);

// Copies the file at `source` to `target` through a temporary file beside
// the target, renamed over it when whole. Returns "" on success, otherwise
// what went wrong (the target is then left as it was).
std::string CopyReplacing(const std::string &source, const std::string &target);

}  // namespace common
