// The command line of masquer-host.
#pragma once

namespace mqhost {

// Runs the host as its command line says; returns the process exit code:
// 0 when every command succeeded, 1 on a failure (reported on stderr),
// 2 for a wrong command line (the usage then goes to stderr). "--help"
// alone prints the usage to stdout and returns 0.
int RunCommandLine(int argc, char **argv);

}  // namespace mqhost
