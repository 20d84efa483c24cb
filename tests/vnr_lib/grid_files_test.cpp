// Grid text parsing: counts, pairs, short files and malformed text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "grid_files.h"

namespace vnr {
namespace {

TEST(ParseGrid, ReadsCountAndPairs) {
  struct Case {
    const char *text;
    size_t maxPairs;
    int32_t count;
    std::vector<float> xy;
  };
  const Case cases[] = {
      {"3\n1.5 2\n-3 4.25\n+5e1 6\n", 10, 3, {1.5f, 2, -3, 4.25f, 50, 6}},
      {"3 1 2 3 4 5 6", 2, 3, {1, 2, 3, 4}},       // fewer asked than held
      {"  5\t1 2\r\n3 4\n", 10, 5, {1, 2, 3, 4}},  // fewer held than counted
      {"2 1 2 x 4", 10, 2, {1, 2}},                // stops at a non-number
      {"2 1 2 3", 10, 2, {1, 2}},                  // half a pair is dropped
      {"0", 10, 0, {}},
      {"1.5 2 3", 10, 1, {0.5f, 2}},               // the count ends at '.', as a scan does
  };
  for (const Case &c : cases) {
    const std::optional<TGridFile> g = ParseGrid(c.text, c.maxPairs);
    ASSERT_TRUE(g) << c.text;
    EXPECT_EQ(g->count, c.count) << c.text;
    EXPECT_EQ(g->xy, c.xy) << c.text;
  }
}

TEST(ParseGrid, RefusesTextWithoutACount) {
  for (const char *text : {"", "   ", "abc 1 2", "-", "x3 1 2"}) EXPECT_FALSE(ParseGrid(text, 4)) << text;
}

TEST(ParseGrid, SurvivesDamagedText) {
  // Seeded damage: random bytes, digits and signs; the parser must stop
  // cleanly and never read more pairs than asked for.
  std::mt19937 rng(11);
  const char alphabet[] = "0123456789+-.eE \n\tinfaxX\0";
  for (int trial = 0; trial < 300; ++trial) {
    std::string text(rng() % 64, ' ');
    for (char &c : text) c = trial % 3 ? alphabet[rng() % (sizeof alphabet - 1)] : static_cast<char>(rng());
    const std::optional<TGridFile> g = ParseGrid(text, 5);
    if (g) {
      EXPECT_LE(g->xy.size(), 10u);
    }
  }
}

TEST(ReadTextFile, MissingFileGivesNothing) {
  EXPECT_FALSE(ReadTextFile("/nonexistent/dir/grid.grd"));
  EXPECT_FALSE(ReadTextFile(nullptr));
}

}  // namespace
}  // namespace vnr
