// A contact sheet: renderings of the head side by side, each cut to the
// face, halved, laid over white and labelled with a number in its top-left
// corner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datatest {

// renders: RGBA pictures of size x size (size 768), rows top-down, the
// head rendered from the front; tile k carries the number
// labels[k] (none when negative). Returns false when the PNG cannot be
// written.
bool WriteContactSheet(const std::string &path, const std::vector<std::vector<uint8_t>> &renders,
                       const std::vector<int> &labels, int size, int columns);

}  // namespace datatest
