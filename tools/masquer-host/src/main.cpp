/*
 * Hands the arguments to the command-line runner and returns its result as the exit status.
 */
#include "cli.h"

int main(int argc, char **argv) { return mqhost::RunCommandLine(argc, argv); }
