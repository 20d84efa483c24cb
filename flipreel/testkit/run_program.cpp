/*
 * Starts a program directly with posix_spawn, with its standard output sent to a temporary file.
 * It waits for the program, then reads the file back as the output and removes it.
 */
#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char **environ;

namespace flipreel::testkit {

ProgramResult RunProgram(const std::vector<std::string> &argv) {
  ProgramResult result;
  char captureName[] = "/tmp/flipreel-stdout-XXXXXX";
  const int capture = mkstemp(captureName);
  if (capture < 0) return result;
  // The descriptor is closed because the child reopens the file by name through the spawn file
  // action.
  close(capture);

  std::vector<char *> args;
  // posix_spawn takes non-const strings. The pointers stay valid because `argv` outlives the call.
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, captureName, O_WRONLY | O_TRUNC, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // `exitCode` stays -1 when spawning fails, the wait fails or the child is ended by a signal.
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);

  // The capture is read even after a failed start, so `output` may be empty.
  std::ifstream in(captureName, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  result.output = text.str();
  unlink(captureName);
  return result;
}

}  // namespace flipreel::testkit
