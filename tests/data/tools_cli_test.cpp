// The data generator's and the fit demo's command lines: folders named with
// or without their trailing '/', and folders that cannot be made.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "run_program.h"

namespace fs = std::filesystem;
using flipreel::testkit::RunProgram;

namespace {

TEST(ToolsCommandLine, AFolderWithoutItsSlashIsStillAFolder) {
  char pattern[] = "/tmp/datagen-cli-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  EXPECT_EQ(RunProgram({DATAGEN_EXE, "muscles", dir + "/afile"}).exitCode, 0);
  EXPECT_TRUE(fs::is_regular_file(dir + "/afile/muscles/muscles.xml"));
  EXPECT_FALSE(fs::exists(dir + "/afileSculpt_res"));
  EXPECT_FALSE(fs::exists(dir + "/afilemuscles"));
  fs::remove_all(dir);
}

TEST(ToolsCommandLine, FoldersThatCannotBeMadeFailWithExitCodeOne) {
  EXPECT_EQ(RunProgram({DATAGEN_EXE, "heads", "/proc/no/folder", "/proc/no/previews"}).exitCode, 1);
  EXPECT_EQ(RunProgram({DATAGEN_EXE, "muscles", "/proc/no/folder"}).exitCode, 1);
  EXPECT_EQ(
      RunProgram({FIT_DEMO_EXE, SAMPLE_PHOTO, DATA_DIR "/Sculpt_res/", "/proc/no/folder"}).exitCode,
      1);
}

}  // namespace
