// Grid and head-field readers, path joining and extension replacement.
#include <gtest/gtest.h>

#include "data_files.h"
#include "test_support.h"

namespace puppet {
namespace {

using puppet_test::ScratchFolder;
using puppet_test::WriteText;

// Builds a grid text whose first token is the count 66, followed by 66 lines "i.5 -i.5". Because
// the count takes exactly two characters, "65" + Grid66().substr(2) gives the same 66 pairs under
// a count of 65.
std::string Grid66() {
  std::string text = "66\n";
  for (int i = 0; i < 66; ++i) text += std::to_string(i) + ".5 " + std::to_string(-i) + ".5\n";
  return text;
}

// The text mixes newlines, leading spaces, a tab, a leading plus and exponent notation, and has no
// final newline. Each value is truncated toward zero: 2.9 gives 2, -0.7 gives 0, +1e1 gives 10 and
// -2.99 gives -2.
TEST(ReadGridFile, ReadsAndTruncatesTowardZero) {
  const auto file = ScratchFolder() / "g.grd";
  WriteText(file, "3\n2.9 -0.7\n  +1e1\t-2.99\n7 8");
  std::vector<TPointi> points;
  ASSERT_EQ(ReadGridFile(file.string(), points), 0);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].x, 2);
  EXPECT_EQ(points[0].y, 0);
  EXPECT_EQ(points[1].x, 10);
  EXPECT_EQ(points[1].y, -2);
  EXPECT_EQ(points[2].y, 8);
}

// Each case starts the list with one point {42, 43}, and any nonzero result must leave that point
// in place. The minimum argument is checked against the stated count, not the pairs present: "65
// where 66 are needed" fails with -2 although 66 pairs follow.
TEST(ReadGridFile, MalformedFilesFailAndLeaveTheListAlone) {
  struct Case {
    const char *what;
    std::string text;
    size_t minimum;
    int32_t result;
  } cases[] = {
      {"negative count", "-3 1 2", 0, -2},
      {"huge count", "2000000000 1 2", 0, -2},
      {"count beyond int64", "99999999999999999999 1 2", 0, -2},
      {"no count", "x", 0, -2},
      {"fewer pairs than the count", "3 1 2 3 4", 0, -2},
      {"half a pair", "1 1", 0, -2},
      {"not finite", "1 nan 2", 0, -2},
      {"beyond int32", "1 3e9 2", 0, -2},
      {"65 where 66 are needed", "65" + Grid66().substr(2), 66, -2},
      {"66 where 66 are needed", Grid66(), 66, 0},
      {"empty grid", "0", 0, 0},
  };
  const auto folder = ScratchFolder();
  for (const Case &c : cases) {
    WriteText(folder / "g.grd", c.text);
    std::vector<TPointi> points(1, TPointi{42, 43});
    EXPECT_EQ(ReadGridFile((folder / "g.grd").string(), points, c.minimum), c.result) << c.what;
    // Only failures check that the list was left alone; successful reads such as the empty grid
    // "0" are not inspected here.
    if (c.result != 0) {
      ASSERT_EQ(points.size(), 1u) << c.what;
      EXPECT_EQ(points[0].x, 42) << c.what;
    }
  }
  std::vector<TPointi> points(1, TPointi{42, 43});
  // A missing file gives -1, apart from the -2 of a file that opens but does not parse.
  EXPECT_EQ(ReadGridFile((folder / "missing.grd").string(), points), -1);
  EXPECT_EQ(points.size(), 1u);
}

// Pairs keep their float values, not truncated ones: 10000.7 stays 10000.7f. The failing texts are
// a negative count, a count of four billion, and a count of 2 with only three numbers.
TEST(ReadHeadFieldFile, KeepsPairsAsReadAndFailsCleanly) {
  const auto file = ScratchFolder() / "h.txt";
  WriteText(file, "3\n12 0.25\n-4 1.5\n10000.7 2");
  std::vector<THeadFieldPair> pairs;
  ASSERT_EQ(ReadHeadFieldFile(file.string(), pairs), 0);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[1], THeadFieldPair(-4.0f, 1.5f));
  EXPECT_EQ(pairs[2], THeadFieldPair(10000.7f, 2.0f));

  for (const char *bad : {"-1", "4000000000 1 2", "2 1 2 3"}) {
    WriteText(file, bad);
    pairs.assign(1, {9, 9});
    EXPECT_EQ(ReadHeadFieldFile(file.string(), pairs), -2) << bad;
    EXPECT_EQ(pairs.size(), 1u) << bad;
  }
  // A missing file returns -1; the contents of pairs are not checked afterwards.
  EXPECT_EQ(ReadHeadFieldFile(file.string() + ".none", pairs), -1);
}

// A separator is added only when the folder lacks a trailing one, and a trailing backslash counts
// as one. An empty folder yields the name alone, and a name that contains a slash is kept whole.
TEST(DataPaths, JoinWithOneSeparator) {
  struct Case {
    std::string folder, name, joined;
  } cases[] = {
      {"/data/Sculpt_res", "frontal.grd", "/data/Sculpt_res/frontal.grd"},
      {"/data/Sculpt_res/", "frontal.grd", "/data/Sculpt_res/frontal.grd"},
      {"C:\\Data\\", "a.png", "C:\\Data\\a.png"},
      {"", "a.png", "a.png"},
      {"/data", "expr/smile.bin", "/data/expr/smile.bin"},
  };
  for (const Case &c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder;
  EXPECT_EQ(FolderWithSeparator("/data"), "/data/");
  EXPECT_EQ(FolderWithSeparator("/data/"), "/data/");
}

// The dot searched for is the last one in the whole path, even inside a folder name. For example,
// "a/x.y/img" is cut at ".y" and gives "a/x.grd". A path with no dot at all gets the extension
// appended.
TEST(DataPaths, ReplaceExtensionAtTheLastDotOfTheWholePath) {
  struct Case {
    std::string path, result;
  } cases[] = {
      {"a/x.y/img", "a/x.grd"},
      {"a/alpha.png", "a/alpha.grd"},
      {"a/b/img", "a/b/img.grd"},
      {"img.tar.png", "img.tar.grd"},
  };
  for (const Case &c : cases) EXPECT_EQ(ReplaceExtension(c.path, ".grd"), c.result) << c.path;
}

// PathExists is true for a folder and a file alike, and false for a name that was never written.
TEST(DataPaths, PathExistsForFilesAndFolders) {
  const auto folder = ScratchFolder();
  WriteText(folder / "f.txt", "x");
  EXPECT_TRUE(PathExists(folder.string()));
  EXPECT_TRUE(PathExists((folder / "f.txt").string()));
  EXPECT_FALSE(PathExists((folder / "g.txt").string()));
}

}  // namespace
}  // namespace puppet
