// What went wrong with which data file, kept for VSK_GetLastDataFailure:
// the start-up exports name the file and the fault beside their status
// code, so that the caller can tell the user more than a number.
#pragma once

#include <cstdint>
#include <string>

namespace puppet {

// Keeps "<path>: <what>" as the last failure and returns `code`, so that a
// failing step reads `return Fail(code, path, what);`. The note is
// process-wide and guarded, so the parallel loaders may write it; when
// several fail at once, one of their notes stays.
int32_t Fail(int32_t code, const std::string &path, const std::string &what);

// Forgets the last failure (each noting export starts clean).
void ClearFailure();

// The last failure's text ("" when none).
std::string LastFailure();

}  // namespace puppet
