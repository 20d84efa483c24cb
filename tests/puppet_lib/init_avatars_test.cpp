// Start-up: the library state VSK_InitAvatars fills.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "library_state.h"
#include "puppet_lib/puppet_lib.h"
#include "test_support.h"

namespace puppet {
namespace {

namespace fs = std::filesystem;

// A copy of the data folder (links to its entries) without `skipped`.
fs::path DataFolderWithout(const std::string &skipped) {
  // The scratch copy holds symlinks rather than copied files. The loader sees every real data file
  // except `skipped`, which a test can leave missing or replace with its own file.
  const fs::path folder = puppet_test::ScratchFolder() / "Sculpt_res";
  fs::create_directories(folder);
  for (const fs::directory_entry &entry : fs::directory_iterator(puppet_test::SculptRes())) {
    if (entry.path().filename() != skipped) {
      // fs::create_symlink throws if the link already exists, so a folder built here must be
      // removed before the next call builds it again.
      fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
  }
  return folder;
}

TEST(InitAvatars, FolderWithoutTrailingSeparatorWorks) {
  const std::string folder = puppet_test::SculptRes();
  // SculptRes() ends in a separator, since it is joined directly with "frontal.grd" elsewhere.
  // Dropping its last character names the same folder without one.
  ASSERT_EQ(VSK_InitAvatars(folder.substr(0, folder.size() - 1).c_str(), 512), 0);
  EXPECT_EQ(Library().RenderSize, 512);
  EXPECT_EQ(Library().FrontalGrid.size(), 66u);
  EXPECT_EQ(Library().BabyFrontalGrid.size(), 66u);
}

TEST(InitAvatars, MissingBabyGridFailsAfterTheEarlierStepsTookEffect) {
  const fs::path folder = DataFolderWithout("frontal_baby.grd");
  // A full start first fills both grids, so the failing start below has earlier baby-grid points
  // to keep.
  ASSERT_EQ(VSK_InitAvatars(puppet_test::SculptRes().c_str(), 512), 0);
  const std::vector<TPointi> babyBefore = Library().BabyFrontalGrid;
  // Render size, data path and the frontal grid are already replaced when the missing baby grid
  // makes the call return -1.
  EXPECT_EQ(VSK_InitAvatars(folder.string().c_str(), 256), -1);
  EXPECT_EQ(Library().RenderSize, 256);
  EXPECT_EQ(Library().DataPath, folder.string());
  EXPECT_EQ(Library().FrontalGrid.size(), 66u);
  // The grid that could not be read keeps its earlier points.
  ASSERT_EQ(Library().BabyFrontalGrid.size(), 66u);
  EXPECT_EQ(Library().BabyFrontalGrid[5].x, babyBefore[5].x);
  // The library state is shared by every test, so each test ends with a full start on the real
  // data.
  ASSERT_EQ(VSK_InitAvatars(puppet_test::SculptRes().c_str(), 512), 0);
}

TEST(InitAvatars, ShortFrontalGridFailsWithMinusTwo) {
  const fs::path folder = DataFolderWithout("frontal.grd");
  // Two points are fewer than the 66 the builder reads, so the file is refused with -2, while a
  // missing or null folder gives -1.
  puppet_test::WriteText(folder / "frontal.grd", "2\n1 2\n3 4\n");
  EXPECT_EQ(VSK_InitAvatars(folder.string().c_str(), 512), -2);
  EXPECT_EQ(VSK_InitAvatars(nullptr, 512), -1);
  ASSERT_EQ(VSK_InitAvatars(puppet_test::SculptRes().c_str(), 512), 0);
}

// The frontal grids are checked where they are read: the builder reads 66
// points of each and moves them into the rendering in int32 arithmetic.
TEST(InitAvatars, FrontalGridsAreTakenOnlyWhenTheBuilderCanUseThem) {
  std::string sound;
  {
    std::ifstream in(puppet_test::SculptRes() + "frontal.grd");
    sound.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Everything after the count line. Each case puts its own count in front of these points.
  const size_t firstPoint = sound.find('\n') + 1;
  const std::string points = sound.substr(firstPoint);
  struct Case {
    const char *what;
    std::string text;  // "": a named pipe
    int32_t result;
    const char *failure;  // the start of what VSK_GetLastDataFailure tells after the path
  };
  const Case cases[] = {
      {"67 points", "67\n" + points + "1.0 2.0\n", 0, ""},
      {"all points equal",
       "66\n" +
           [] {
             std::string same;
             // Sixty-six identical points make both eye centres the same position.
             for (int i = 0; i < 66; ++i) same += "200.0 200.0\n";
             return same;
           }(),
       -2, ": the two eye centres coincide"},
      {"eyes coincide",
       "66\n0 0\n0 0\n" + points.substr(points.find('\n', points.find('\n') + 1) + 1), -2,
       ": the two eye centres coincide"},
      {"a point near 2^31",
       "66\n2147483520.0 -2147483648.0\n" + points.substr(points.find('\n') + 1), -2,
       ": point 0 lies outside the 512-pixel rendering"},
      {"count 66.5", "66.5\n" + points, -2, ": not a grid of at least 66 points"},
      {"a named pipe", "", -1, ": not a regular file"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = DataFolderWithout("frontal.grd");
    // An empty text marks the named-pipe case. Reading a FIFO would block, so the loader must
    // refuse it before reading.
    if (c.text.empty()) {
      ASSERT_EQ(::mkfifo((folder / "frontal.grd").c_str(), 0600), 0);
    } else {
      puppet_test::WriteText(folder / "frontal.grd", c.text);
    }
    EXPECT_EQ(VSK_InitAvatars(folder.string().c_str(), 512), c.result);
    char failure[512];
    VSK_GetLastDataFailure(failure, sizeof failure);
    if (c.result == 0) {
      EXPECT_EQ(Library().FrontalGrid.size(), 66u);
      EXPECT_STREQ(failure, "");
    } else {
      // rfind(prefix, 0) == 0 holds only when the message starts with the file path followed by
      // the expected reason. Whatever follows that prefix is not checked.
      EXPECT_EQ(std::string(failure).rfind((folder / "frontal.grd").string() + c.failure, 0), 0u)
          << failure;
    }
    // Removing the folder lets the next case build it again without symlink collisions.
    fs::remove_all(folder);
  }
  // After the cases, a restart on the real grids must give the generated head with its 5442
  // vertices.
  ASSERT_EQ(VSK_InitAvatars(puppet_test::SculptRes().c_str(), 512), 0);
  int32_t headVertices = 0;
  EXPECT_EQ(VSK_GetBaseHeadNumVertices(0, &headVertices), 0);
  EXPECT_EQ(headVertices, 5442);  // the generated head
}

TEST(InitAvatars, MissingDataFolderPassesSculptlibsCodeUp) {
  const fs::path folder = puppet_test::ScratchFolder() / "nothing";
  // This folder is never created. The code comes from Sculptlib, so only its sign is checked.
  EXPECT_LT(VSK_InitAvatars(folder.string().c_str(), 512), 0);
  ASSERT_EQ(VSK_InitAvatars(puppet_test::SculptRes().c_str(), 512), 0);
}

}  // namespace
}  // namespace puppet
