// Start-up: the library state VSK_InitAvatars fills.
#include <gtest/gtest.h>

#include "library_state.h"
#include "puppet_lib/puppet_lib.h"
#include "test_support.h"

namespace puppet {
namespace {

namespace fs = std::filesystem;

// A copy of the data folder (links to its entries) without `skipped`.
fs::path DataFolderWithout(const std::string &skipped) {
  const fs::path folder = puppet_test::ScratchFolder() / "Sculpt_res";
  fs::create_directories(folder);
  for (const fs::directory_entry &entry : fs::directory_iterator(puppet_test::SculptRes())) {
    if (entry.path().filename() != skipped) {
      fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
  }
  return folder;
}

TEST(InitAvatars, FolderWithoutTrailingSeparatorWorks) {
  const std::string folder = puppet_test::SculptRes();
  ASSERT_EQ(VSK_InitAvatars(folder.substr(0, folder.size() - 1).c_str(), 512), 0);
  EXPECT_EQ(Library().RenderSize, 512);
  EXPECT_EQ(Library().FrontalGrid.size(), 66u);
  EXPECT_EQ(Library().BabyFrontalGrid.size(), 66u);
}

TEST(InitAvatars, MissingBabyGridFailsAfterTheEarlierStepsTookEffect) {
  const fs::path folder = DataFolderWithout("frontal_baby.grd");
  ASSERT_EQ(VSK_InitAvatars(puppet_test::SculptRes().c_str(), 512), 0);
  const std::vector<TPointi> babyBefore = Library().BabyFrontalGrid;
  EXPECT_EQ(VSK_InitAvatars(folder.string().c_str(), 256), -1);
  EXPECT_EQ(Library().RenderSize, 256);
  EXPECT_EQ(Library().DataPath, folder.string());
  EXPECT_EQ(Library().FrontalGrid.size(), 66u);
  // The grid that could not be read keeps its earlier points.
  ASSERT_EQ(Library().BabyFrontalGrid.size(), 66u);
  EXPECT_EQ(Library().BabyFrontalGrid[5].x, babyBefore[5].x);
  ASSERT_EQ(VSK_InitAvatars(puppet_test::SculptRes().c_str(), 512), 0);
}

TEST(InitAvatars, ShortFrontalGridFailsWithMinusTwo) {
  const fs::path folder = DataFolderWithout("frontal.grd");
  puppet_test::WriteText(folder / "frontal.grd", "2\n1 2\n3 4\n");
  EXPECT_EQ(VSK_InitAvatars(folder.string().c_str(), 512), -2);
  EXPECT_EQ(VSK_InitAvatars(nullptr, 512), -1);
  ASSERT_EQ(VSK_InitAvatars(puppet_test::SculptRes().c_str(), 512), 0);
}

TEST(InitAvatars, MissingDataFolderPassesSculptlibsCodeUp) {
  const fs::path folder = puppet_test::ScratchFolder() / "nothing";
  EXPECT_LT(VSK_InitAvatars(folder.string().c_str(), 512), 0);
  ASSERT_EQ(VSK_InitAvatars(puppet_test::SculptRes().c_str(), 512), 0);
}

}  // namespace
}  // namespace puppet
