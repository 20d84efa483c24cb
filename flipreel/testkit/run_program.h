#pragma once
// Running a program with fixed arguments, for the tests and the benchmark.

#include <string>
#include <vector>

namespace flipreel::testkit {

struct ProgramResult {
  int exitCode = -1;   // -1 when the program could not start or did not exit normally
  std::string output;  // everything it wrote to standard output
};

// Runs `argv[0]` (a path; no shell, no search) with `argv` and waits for it.
// Standard output is captured through a temporary file; standard error is
// inherited.
ProgramResult RunProgram(const std::vector<std::string> &argv);

}  // namespace flipreel::testkit
