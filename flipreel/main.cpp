/*
 * Entry point that hands the command line to FlipreelMain and returns its result as the exit
 * status.
 */
#include "flipreel_tool.h"

int main(int argc, char **argv) { return flipreel::FlipreelMain(argc, argv); }
