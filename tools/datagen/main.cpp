// masquer-datagen: writes the data folder, deterministically and without
// any input.
//
//   masquer-datagen heads <Sculpt_res folder/> <preview folder>
//   masquer-datagen tables <Sculpt_res folder/>
//   masquer-datagen muscles <data folder/>
//
// "heads" writes the small files of Sculpt_res (base heads, maps, grids,
// pictures) and the previews; "tables" writes sqrt.dat and the two Lab
// tables (about 100 MB, kept apart so a change to the heads does not rebuild
// them); "muscles" writes muscles/muscles.xml with the deformation files,
// head fields and wrinkle pictures it names (needs the Lab-to-RGB recipe
// only, not the table files). Exit code 0 on success, 1 on a write failure,
// 2 on a bad command line, 3 when the muscle set fails its check (nothing
// is written; the faults go to stderr); "--help" prints the usage to
// standard output.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "head_folder.h"
#include "lookup_tables.h"
#include "muscle_folder.h"

namespace {

constexpr const char *kUsage =
    "usage: masquer-datagen heads <folder/> <preview folder>\n"
    "       masquer-datagen tables <folder/>\n"
    "       masquer-datagen muscles <data folder/>\n";

// A folder named on the command line, with its trailing '/' (the writers
// join file names to it), whether or not the user typed one.
std::string Folder(const char *argument) {
  std::string folder = argument;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

int WriteFailed(const char *what, const std::string &folder) {
  std::fprintf(stderr, "masquer-datagen: cannot write the %s under %s\n", what, folder.c_str());
  return 1;
}

int WriteMuscles(const std::string &folder) {
  std::vector<std::string> faults;
  switch (datagen::WriteMuscleFolder(folder, faults)) {
    case datagen::FolderResult::kWritten:
      return 0;
    case datagen::FolderResult::kWriteFailed:
      return WriteFailed("muscle files", folder);
    case datagen::FolderResult::kRefused:
      break;
  }
  for (const std::string &f : faults)
    std::fprintf(stderr, "masquer-datagen: refused: %s\n", f.c_str());
  return 3;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" && argc == 2) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "heads" && argc == 4) {
    const std::string folder = Folder(argv[2]), previews = argv[3];
    return datagen::WriteHeadFolder(folder, previews)
               ? 0
               : WriteFailed("heads", folder + " or " + previews);
  }
  if (command == "tables" && argc == 3) {
    const std::string folder = Folder(argv[2]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return datagen::WriteKernelTable(folder) && datagen::WriteLabTables(folder)
               ? 0
               : WriteFailed("tables", folder);
  }
  if (command == "muscles" && argc == 3) return WriteMuscles(Folder(argv[2]));
  std::fputs(kUsage, stderr);
  return 2;
}
