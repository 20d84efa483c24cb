// The command line of masquer-host.
#pragma once

namespace mqhost {

// Runs the host as its command line says; returns the process exit code:
// 0 when every command succeeded, 1 on a failure (reported on stderr),
// 2 for a wrong command line.
int RunCommandLine(int argc, char **argv);

}  // namespace mqhost
