// The table conversions: index and byte order, absent tables, and the
// all-or-nothing loader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "lab_tables.h"
#include "synthetic_tables.h"

namespace vnr {
namespace {

using testing::InstallTables;
using testing::MakeTable;
using testing::TTableKind;

class LabTables : public ::testing::Test {
 protected:
  void SetUp() override { testing::UninstallTables(); }
  void TearDown() override { testing::UninstallTables(); }
};

TEST_F(LabTables, ConvertByIndexOfPixelBytes) {
  // A table whose entry for (p0, p1, p2) is (p2, p1, p0): the entry of
  // (10, 20, 30) lives at 3 x (30 x 65536 + 20 x 256 + 10).
  std::unique_ptr<uint8_t[]> swap = MakeTable(TTableKind::kSwap);
  EXPECT_EQ(swap[3 * (30 * 65536 + 20 * 256 + 10)], 30);
  std::vector<uint8_t> px = {10, 20, 30, 0, 0, 255, 1, 2, 3};
  std::vector<uint8_t> out(px.size());
  ASSERT_EQ(ConvertByTable(px.data(), out.data(), 3, 1, swap.get()), 0);
  EXPECT_EQ(out, (std::vector<uint8_t>{30, 20, 10, 255, 0, 0, 3, 2, 1}));
  EXPECT_EQ(ConvertByTable(px.data(), out.data(), 3, 1, nullptr), -1);
  EXPECT_EQ(ConvertByTable(px.data(), out.data(), 0, 5, swap.get()), 0);
}

TEST_F(LabTables, InPlaceConversionsUseTheirOwnTable) {
  InstallLabTables(MakeTable(TTableKind::kSwap), MakeTable(TTableKind::kIdentity));
  std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(RgbToLabByTable(px.data(), 1, 2), 0);
  EXPECT_EQ(px, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
  EXPECT_EQ(LabToRgbByTable(px.data(), 2, 1), 0);
  EXPECT_EQ(px, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
}

TEST_F(LabTables, AbsentTablesLeavePixelsUnchanged) {
  std::vector<uint8_t> px = {1, 2, 3};
  EXPECT_EQ(RgbToLabByTable(px.data(), 1, 1), -1);
  EXPECT_EQ(LabToRgbByTable(px.data(), 1, 1), -1);
  EXPECT_EQ(px, (std::vector<uint8_t>{1, 2, 3}));
}

class LabTableFiles : public LabTables {
 protected:
  void SetUp() override {
    LabTables::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("vnr_lab_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    LabTables::TearDown();
  }
  void Write(const char *name, const uint8_t *bytes, size_t size) {
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char *>(bytes), size);
  }
  // A file of `size` zero bytes, made sparse: quick whatever the size.
  void WriteZeros(const char *name, size_t size) {
    std::ofstream(dir_ / name, std::ios::binary);
    std::filesystem::resize_file(dir_ / name, size);
  }
  // `name` as a second name of the table file `existing`.
  void Alias(const char *name, const char *existing) {
    std::filesystem::remove(dir_ / name);
    std::filesystem::create_symlink(dir_ / existing, dir_ / name);
  }
  std::string Folder() const { return dir_.string() + "/"; }
  std::filesystem::path dir_;
};

TEST_F(LabTableFiles, LoadsBothOrNothing) {
  std::unique_ptr<uint8_t[]> swap = MakeTable(TTableKind::kSwap);
  // Only the first file: nothing loads.
  Write("RGBToLAB.dat", swap.get(), kLabTableBytes);
  EXPECT_EQ(LoadLabTables(Folder()), -1);
  EXPECT_EQ(RgbToLabTable(), nullptr);
  EXPECT_EQ(LabToRgbTable(), nullptr);
  // A second file one byte short, then one byte long: still nothing.
  WriteZeros("LABToRGB.dat", kLabTableBytes - 1);
  EXPECT_EQ(LoadLabTables(Folder()), -1);
  EXPECT_EQ(RgbToLabTable(), nullptr);
  WriteZeros("LABToRGB.dat", kLabTableBytes + 1);
  EXPECT_EQ(LoadLabTables(Folder()), -1);
  EXPECT_EQ(LabToRgbTable(), nullptr);
  // Both whole: loaded, and converting.
  Alias("LABToRGB.dat", "RGBToLAB.dat");
  ASSERT_EQ(LoadLabTables(Folder()), 0);
  std::vector<uint8_t> px = {7, 8, 9};
  RgbToLabByTable(px.data(), 1, 1);
  EXPECT_EQ(px, (std::vector<uint8_t>{9, 8, 7}));
}

TEST_F(LabTableFiles, AFailedReloadKeepsTheLoadedPairAndASecondLoadReplacesIt) {
  InstallTables(TTableKind::kIdentity);
  const uint8_t *before = RgbToLabTable();
  EXPECT_EQ(LoadLabTables(Folder()), -1);  // the folder is empty
  EXPECT_EQ(RgbToLabTable(), before);
  std::unique_ptr<uint8_t[]> swap = MakeTable(TTableKind::kSwap);
  Write("RGBToLAB.dat", swap.get(), kLabTableBytes);
  Alias("LABToRGB.dat", "RGBToLAB.dat");
  ASSERT_EQ(LoadLabTables(Folder()), 0);
  std::vector<uint8_t> px = {7, 8, 9};
  LabToRgbByTable(px.data(), 1, 1);
  EXPECT_EQ(px, (std::vector<uint8_t>{9, 8, 7}));
}

}  // namespace
}  // namespace vnr
