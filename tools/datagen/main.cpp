// masquer-datagen: writes the data folder's Sculpt_res files, deterministically
// and without any input.
//
//   masquer-datagen heads <Sculpt_res folder/> <preview folder>
//   masquer-datagen tables <Sculpt_res folder/>
//
// "heads" writes the small files (base heads, maps, grids, pictures) and the
// previews; "tables" writes sqrt.dat and the two Lab tables (about 100 MB,
// kept apart so a change to the heads does not rebuild them). Exit code 0 on
// success, 1 on a write failure, 2 on a bad command line; "--help" prints
// the usage to standard output.
#include <cstdio>
#include <filesystem>
#include <string>

#include "head_folder.h"
#include "lookup_tables.h"

namespace {

constexpr const char* kUsage =
    "usage: masquer-datagen heads <folder/> <preview folder>\n"
    "       masquer-datagen tables <folder/>\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" && argc == 2) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "heads" && argc == 4) {
    return datagen::WriteHeadFolder(argv[2], argv[3]) ? 0 : 1;
  }
  if (command == "tables" && argc == 3) {
    std::error_code error;
    std::filesystem::create_directories(argv[2], error);
    return datagen::WriteKernelTable(argv[2]) && datagen::WriteLabTables(argv[2]) ? 0 : 1;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
