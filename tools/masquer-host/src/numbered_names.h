// Names of numbered files: "frame%04d.png" with 7 gives "frame0007.png".
#pragma once

#include <cstdint>
#include <string>

namespace mqhost {

// Formats a pattern holding exactly one number conversion %d or %0<w>d
// (width up to 9) with a number of 0 or more; "%%" stands for '%'. Throws std::runtime_error for any
// other pattern, so user text never reaches a printf-style formatter.
std::string FormatNumbered(const std::string &pattern, int64_t number);

}  // namespace mqhost
