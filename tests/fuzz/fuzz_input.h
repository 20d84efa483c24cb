// What the fuzz entries share: the readers under test take paths, so each
// entry writes its input to a file in a scratch folder of its own process
// (removed at exit) and hands the reader that file's path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The scratch folder, ending with '/': made on first use under the build
// tree, one per process.
const std::string &ScratchFolder();

// Writes size bytes of data to ScratchFolder() + name and returns that path.
// Aborts when the file cannot be written: a harness that cannot give its
// input to the reader tests nothing.
std::string WriteInput(const std::string &name, const uint8_t *data, size_t size);

}  // namespace fuzz
