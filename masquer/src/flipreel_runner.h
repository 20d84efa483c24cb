// Starting Flipreel, the frame-to-GIF tool, as a child process.
#pragma once

#include <string>

namespace masquer {

// The tool's path: "Flipreel" in the folder of the host program.
// "" when the host program's path is unknown.
std::string FlipreelPath();

// Runs Flipreel on the frames framePrefix + "0.bmp", "1.bmp", ... with an
// argument vector (no shell, so nothing in the paths is interpreted):
// Flipreel <framePrefix> <gifPath> <fps> 8. Waits for it without a time
// limit. Returns 0 when it exited with 0 and left a non-empty file at
// gifPath; kExportCannotCreate (-11) when it cannot be started (missing
// tool); kExportToolFailed (-12) when it failed or wrote nothing.
int RunFlipreel(const std::string &framePrefix, const std::string &gifPath, int fps);

}  // namespace masquer
