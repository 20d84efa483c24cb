// Where finished files may go: what a new file may replace, and the copy
// that takes a target's place only when whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/file_targets.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own fresh folder from mkdtemp, removed in TearDown. `dir_` ends in '/', so
// file names are appended to it directly.
class FileTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/file-targets-XXXXXX";
    // mkdtemp fills in the XXXXXX of `pattern` in place and returns it. The name is copied into
    // `dir_` before `pattern` goes out of scope.
    dir_ = mkdtemp(pattern);
    dir_ += '/';
  }
  void TearDown() override { fs::remove_all(dir_); }
  static void Write(const std::string &path, const std::string &text) {
    std::ofstream(path) << text;
  }
  static std::string Read(const std::string &path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string dir_;
};

// A missing path, a regular file and a link to one are accepted. A folder, a named pipe and a
// device are refused, each with its own reason text.
TEST_F(FileTargets, OnlyNothingAFileOrALinkMayBeReplaced) {
  Write(dir_ + "file", "x");
  fs::create_symlink(dir_ + "file", dir_ + "link");
  fs::create_directory(dir_ + "folder");
  ASSERT_EQ(mkfifo((dir_ + "pipe").c_str(), 0600), 0);
  EXPECT_TRUE(common::MayReplace(dir_ + "absent"));
  EXPECT_TRUE(common::MayReplace(dir_ + "file"));
  EXPECT_TRUE(common::MayReplace(dir_ + "link"));
  std::string reason;
  EXPECT_FALSE(common::MayReplace(dir_ + "folder", &reason));
  EXPECT_EQ(reason, "is a folder, not a regular file");
  EXPECT_FALSE(common::MayReplace(dir_ + "pipe", &reason));
  EXPECT_EQ(reason, "is a named pipe, not a regular file");
  // /dev/null serves as a character device that any POSIX system has.
  EXPECT_FALSE(common::MayReplace("/dev/null", &reason));
  EXPECT_EQ(reason, "is a device, not a regular file");
}

TEST_F(FileTargets, CopyTakesTheTargetsPlaceOnlyWhenWhole) {
  Write(dir_ + "new", "the new picture");
  Write(dir_ + "old", "the old picture");
  EXPECT_EQ(common::CopyReplacing(dir_ + "new", dir_ + "old"), "");
  EXPECT_EQ(Read(dir_ + "old"), "the new picture");

  // A link at the target is replaced itself; what it pointed to stays.
  Write(dir_ + "elsewhere", "not ours");
  fs::create_symlink(dir_ + "elsewhere", dir_ + "linked");
  EXPECT_EQ(common::CopyReplacing(dir_ + "new", dir_ + "linked"), "");
  EXPECT_FALSE(fs::is_symlink(dir_ + "linked"));
  EXPECT_EQ(Read(dir_ + "elsewhere"), "not ours");

  // Failures leave the target as it was and nothing beside it.
  ASSERT_EQ(mkfifo((dir_ + "pipe").c_str(), 0600), 0);
  // A named pipe is refused as a target, and it is still a pipe afterwards.
  EXPECT_NE(common::CopyReplacing(dir_ + "new", dir_ + "pipe"), "");
  EXPECT_EQ(fs::status(dir_ + "pipe").type(), fs::file_type::fifo);
  // A missing source fails, and the earlier contents of "old" survive.
  EXPECT_NE(common::CopyReplacing(dir_ + "absent", dir_ + "old"), "");
  EXPECT_EQ(Read(dir_ + "old"), "the new picture");
  // A target whose folder does not exist fails.
  EXPECT_NE(common::CopyReplacing(dir_ + "new", dir_ + "missing/out"), "");
  size_t entries = 0;
  for ([[maybe_unused]] const auto &entry : fs::directory_iterator(dir_)) ++entries;
  // A temporary copy left behind by any of the failed calls would push the count above five.
  EXPECT_EQ(entries, 5u) << "new, old, elsewhere, linked, pipe and nothing else";
}

}  // namespace
