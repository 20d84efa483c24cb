// The data folder: the string value "path" of the settings key
// "HKEY_LOCAL_MACHINE\SOFTWARE\Corvane\MasquerPlugin", else of
// "...\Wow6432Node\Corvane\MasquerPlugin" (a value of another type, or
// one longer than 1023 bytes, counts as absent; an empty one is used as it
// stands), else the generated data folder "data" beside the folder that
// holds the plug-in's own file (build/data for build/bin/Masquer.so), else
// the build's default. Paths below it are joined with '/'; nothing is cut.
#pragma once

#include <string>

namespace masquer {

std::string ReadDataFolder();

// folder + '/' + relative (a trailing '/' of the folder is not doubled).
std::string DataPath(const std::string &folder, const char *relative);

// Longest data path the plug-in forms (PATH_MAX, terminator included).
inline constexpr size_t kMaxDataPath = 4096;

}  // namespace masquer
