#pragma once
// Writing frames as BMP files, for the tests and the benchmark.

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap.h"

namespace flipreel::testkit {

// The bytes of an uncompressed bottom-up BMP of `frame` with a 40-byte info
// header; `bitCount` 24 or 32 (alpha 255).
std::vector<uint8_t> EncodeBmp(const Bitmap &frame, int bitCount = 24);

// Writes `bytes` to `path`; false on failure.
bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes);

}  // namespace flipreel::testkit
