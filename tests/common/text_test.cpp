// The shared text readers: number syntax, whole files, and the .grd grid
// format with its malformed forms.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

#include "common/file_contents.h"
#include "common/grid_file.h"
#include "common/text_scanner.h"

using namespace common;

namespace {

// Every text is read twice, each time by a fresh scanner. ReadInteger takes the base from the
// prefix, so "010" gives 8 and "0x1F" gives 31. ReadDecimal is always base 10, so "0x1F" stops at
// the x and gives 0. "09" gives 0 under ReadInteger, because octal reading ends at the 9.
TEST(TextScanner, IntegerSyntax) {
  struct Case {
    const char *text;
    std::optional<int64_t> integer;  // %i
    std::optional<int64_t> decimal;  // %d
  };
  const Case cases[] = {
      {"42", 42, 42},  {"  -7", -7, -7}, {"+5", 5, 5},      {"010", 8, 10},
      {"0x1F", 31, 0}, {"0X1f", 31, 0},  {"-0x10", -16, 0}, {"0", 0, 0},
      {"09", 0, 9},    {"abc", {}, {}},  {"", {}, {}},      {"-", {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextScanner(c.text).ReadInteger(), c.integer);
    EXPECT_EQ(TextScanner(c.text).ReadDecimal(), c.decimal);
  }
}

TEST(TextScanner, FloatSyntaxIgnoresTheLocale) {
  // The returned name is copied into a string, because a later setlocale call may overwrite the
  // buffer it points into.
  const char *old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  // If that locale is not installed, setlocale fails and the old locale stays. The cases must pass
  // either way, because a comma separator must never change how "1.5" is read.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale where installed
  struct Case {
    const char *text;
    std::optional<float> value;
  };
  // Infinities, NaN and values that overflow float are refused, not returned.
  const Case cases[] = {{"1.5", 1.5f}, {"-2.25", -2.25f}, {"+3", 3.0f}, {"1e2", 100.0f},
                        {".5", 0.5f},  {"7.", 7.0f},      {"inf", {}},  {"nan", {}},
                        {"1e999", {}}, {"x", {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextScanner(c.text).ReadFloat(), c.value);
  }
  // Successive reads skip spaces and CR LF, and the read after the last number gives nullopt.
  TextScanner pair("12.5 -3\r\n4");
  EXPECT_EQ(pair.ReadFloat(), 12.5f);
  EXPECT_EQ(pair.ReadFloat(), -3.0f);
  EXPECT_EQ(pair.ReadFloat(), 4.0f);
  EXPECT_EQ(pair.ReadFloat(), std::nullopt);
  // Every check above is an EXPECT, which does not end the test, so the locale is restored even
  // when one fails.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// AtTokenEnd tells whether the number just read ends at whitespace or at the end of the text.
// "66.5" read as a decimal stops at '.', so it is only a prefix.
TEST(TextScanner, TokenEndTellsANumberFromAPrefix) {
  struct Case {
    const char *text;
    bool atEnd;
  };
  const Case cases[] = {{"66", true},    {"66 1", true},   {"66\r\n", true},
                        {"66.5", false}, {"66abc", false}, {"66,", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    TextScanner in(c.text);
    ASSERT_TRUE(in.ReadDecimal());
    EXPECT_EQ(in.AtTokenEnd(), c.atEnd);
  }
}

// A file name in a folder of this process's own.
std::filesystem::path Scratch(const std::string &name) {
  // The process id in the folder name keeps test processes running at once from sharing files.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("masquer-common-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder / name;
}

// The bytes include a NUL and CR LF, so they must come back unchanged. An empty file gives "", not
// nullopt. A folder or a missing path gives nullopt.
TEST(ReadFileContents, WholeFileEmptyFileAndWhatCannotBeRead) {
  const auto path = Scratch("contents.bin");
  const std::string bytes("a\0b\r\nc", 6);
  std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(ReadFileContents(path.string()), bytes);
  std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  EXPECT_EQ(ReadFileContents(path.string()), "");
  EXPECT_EQ(ReadFileContents(path.parent_path().string()), std::nullopt);  // a folder
  EXPECT_EQ(ReadFileContents((path.parent_path() / "none").string()), std::nullopt);
  std::filesystem::remove_all(path.parent_path());
}

TEST(ReadFileContents, OnlyRegularFilesWithinTheLimitAreRead) {
  // A named pipe without a writer would block an open that waits; a device
  // such as /dev/zero never ends; a file above the limit is no data file.
  const auto fifo = Scratch("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto zero = Scratch("zero");
  std::filesystem::create_symlink("/dev/zero", zero);
  const auto big = Scratch("big.bin");
  std::ofstream(big, std::ios::binary) << std::string(100, 'x');
  const auto link = Scratch("link.bin");
  std::filesystem::create_symlink(big, link);
  EXPECT_EQ(ReadFileContents(fifo.string()), std::nullopt);
  EXPECT_EQ(ReadFileContents(zero.string()), std::nullopt);
  // The 100-byte file is refused with a limit of 99, yet read through the link with a limit of
  // exactly 100.
  EXPECT_EQ(ReadFileContents(big.string(), 99), std::nullopt);
  EXPECT_EQ(ReadFileContents(link.string(), 100), std::string(100, 'x'));  // links are followed
  EXPECT_EQ(ExamineDataFile(fifo.string()), DataFileKind::kNotRegular);
  EXPECT_EQ(ExamineDataFile(zero.string()), DataFileKind::kNotRegular);
  // A folder is reported as not regular rather than missing.
  EXPECT_EQ(ExamineDataFile(fifo.parent_path().string()), DataFileKind::kNotRegular);
  EXPECT_EQ(ExamineDataFile(big.string(), 99), DataFileKind::kTooLarge);
  EXPECT_EQ(ExamineDataFile(link.string()), DataFileKind::kRegular);
  EXPECT_EQ(ExamineDataFile(Scratch("none").string()), DataFileKind::kMissing);
  std::filesystem::remove_all(fifo.parent_path());
}

// Each output starts as {-1}, so a refused text is seen to leave it untouched. Only a sound text
// replaces it. Text after the last pair is accepted. A count above maxCount, such as 67 against
// 66, is refused, as is a count the text cannot hold.
TEST(ParseGrid, SoundGridsAndEveryMalformedForm) {
  struct Case {
    const char *text;
    int64_t maxCount;
    bool sound;
    std::vector<float> xy;
  };
  const Case cases[] = {
      {"2\r\n1.5 -2\r\n+3e2 4\r\n", 66, true, {1.5f, -2, 300, 4}},
      {"  1\t7 8 trailing words", 66, true, {7, 8}},
      {"0", 66, true, {}},
      {"66.5\n1 2", 66, false, {}},  // a count that is not a whole number
      {"+-7\n1 2", 66, false, {}},
      {"-5\n1 2", 66, false, {}},
      {"2147483647\n1 2", INT32_MAX, false, {}},  // far more points claimed than held
      {"99999999999999\n1 2", INT64_MAX, false, {}},
      {"3\n1 2\n3 4\n", 66, false, {}},  // a pair missing
      {"2\n1 2\n3\n", 66, false, {}},    // half a pair
      {"2\n1 2\nnan 4\n", 66, false, {}},
      {"2\n1 2\ninf 4\n", 66, false, {}},
      {"2\n1 2\n1e39 4\n", 66, false, {}},
      {"2\n1 2\n1.5.5 4\n", 66, false, {}},
      {"67", 66, false, {}},
      {"", 66, false, {}},
      {"x", 66, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<float> xy = {-1};
    const GridStatus status = ParseGrid(c.text, 0, c.maxCount, xy);
    EXPECT_EQ(status, c.sound ? GridStatus::kOk : GridStatus::kMalformed);
    EXPECT_EQ(xy, c.sound ? c.xy : std::vector<float>{-1});
  }
  std::vector<float> xy;
  // The second argument is the least count accepted: a count of 1 against a minimum of 2 is
  // refused.
  EXPECT_EQ(ParseGrid("1 1 2", 2, 66, xy), GridStatus::kMalformed);  // below the minimum
  EXPECT_EQ(ReadGridFile(Scratch("none.grd").string(), 0, 66, xy), GridStatus::kCannotOpen);
}

// The fixed seed makes every run test the same texts. One trial in three uses raw bytes; the
// others draw from the alphabet.
TEST(ParseGrid, DamagedTextIsReadOrRefused) {
  // Seeded damage: random bytes, digits and signs; every text is either a
  // whole grid or refused, and never more than it claims.
  std::mt19937 rng(11);
  // Subtracting one from the size leaves the terminating NUL out of the draw.
  const char alphabet[] = "0123456789+-.eE \n\tinfaxX";
  for (int trial = 0; trial < 500; ++trial) {
    std::string text(rng() % 64, ' ');
    for (char &c : text)
      c = trial % 3 ? alphabet[rng() % (sizeof alphabet - 1)] : static_cast<char>(rng());
    std::vector<float> xy;
    if (ParseGrid(text, 0, INT32_MAX, xy) == GridStatus::kOk) {
      EXPECT_EQ(xy.size() % 2, 0u);
      // Each number takes at least one character, so a sound result can never hold more floats
      // than the text has characters.
      EXPECT_LE(xy.size(), text.size());
    }
  }
}

}  // namespace
