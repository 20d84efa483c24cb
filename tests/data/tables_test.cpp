// The kernel table and the two Lab tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "data_readers.h"

namespace datatest {
namespace {

constexpr size_t kLabBytes = 50331648;

size_t Entry(int p0, int p1, int p2) {
  return 3 * ((size_t(p2) << 16) + (size_t(p1) << 8) + size_t(p0));
}

TEST(KernelTable, HoldsTheSquareRootOfEveryIndex) {
  const std::string bytes = ReadBytes("sqrt.dat");
  ASSERT_EQ(bytes.size(), 8388608u);
  for (size_t i : {0u, 1u, 2u, 4u, 1000u, 65536u, 2097151u}) {
    float v;
    std::memcpy(&v, bytes.data() + 4 * i, 4);
    EXPECT_EQ(v, float(std::sqrt(double(i)))) << "entry " << i;
  }
}

class LabTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    toLab_ = new std::string(ReadBytes("RGBToLAB.dat"));
    toRgb_ = new std::string(ReadBytes("LABToRGB.dat"));
  }
  static void TearDownTestSuite() {
    delete toLab_;
    delete toRgb_;
  }
  static const uint8_t *Lab(int r, int g, int b) {
    return reinterpret_cast<const uint8_t *>(toLab_->data() + Entry(r, g, b));
  }
  static const uint8_t *Rgb(int l, int a, int b) {
    return reinterpret_cast<const uint8_t *>(toRgb_->data() + Entry(l, a, b));
  }
  static std::string *toLab_;
  static std::string *toRgb_;
};
std::string *LabTables::toLab_;
std::string *LabTables::toRgb_;

TEST_F(LabTables, HaveTheirFullSize) {
  EXPECT_EQ(toLab_->size(), kLabBytes);
  EXPECT_EQ(toRgb_->size(), kLabBytes);
}

TEST_F(LabTables, WhiteBlackAndGreysAreNeutral) {
  ASSERT_EQ(toLab_->size(), kLabBytes);
  ASSERT_EQ(toRgb_->size(), kLabBytes);
  EXPECT_EQ(Lab(255, 255, 255)[0], 255);
  EXPECT_EQ(Lab(0, 0, 0)[0], 0);
  int previous = -1;
  for (int g = 0; g < 256; ++g) {
    const uint8_t *lab = Lab(g, g, g);
    EXPECT_EQ(lab[1], 128) << "grey " << g;
    EXPECT_EQ(lab[2], 128) << "grey " << g;
    EXPECT_GE(int(lab[0]), previous) << "lightness never falls along the greys " << g;
    previous = lab[0];
    // Neutral Lab gives a grey back.
    const uint8_t *rgb = Rgb(g, 128, 128);
    EXPECT_TRUE(rgb[0] == rgb[1] && rgb[1] == rgb[2]) << "L byte " << g;
  }
  EXPECT_EQ(Rgb(255, 128, 128)[0], 255);
  EXPECT_EQ(Rgb(0, 128, 128)[0], 0);
}

// Saturated primaries land where the Lab encoding puts them: red has a
// strongly positive a and b, blue a strongly negative b, green a negative a.
TEST_F(LabTables, PrimariesHaveTheirChromaSigns) {
  ASSERT_EQ(toLab_->size(), kLabBytes);
  const uint8_t *red = Lab(255, 0, 0);
  EXPECT_NEAR(red[0], 136, 2);
  EXPECT_NEAR(red[1], 208, 2);
  EXPECT_NEAR(red[2], 195, 2);
  EXPECT_LT(Lab(0, 255, 0)[1], 60);
  EXPECT_LT(Lab(0, 0, 255)[2], 40);
}

// Round trip RGB -> Lab -> RGB over every colour. The Lab bytes quantise
// lightness to 100/255 and chroma to whole units, so colours come back a few
// levels off; measured on the generated tables: largest error 13 levels,
// mean 1.143 levels per colour (largest channel error).
TEST_F(LabTables, RoundTripStaysWithinTheMeasuredBound) {
  ASSERT_EQ(toLab_->size(), kLabBytes);
  ASSERT_EQ(toRgb_->size(), kLabBytes);
  int worst = 0;
  double sum = 0;
  for (int b = 0; b < 256; ++b) {
    for (int g = 0; g < 256; ++g) {
      for (int r = 0; r < 256; ++r) {
        const uint8_t *lab = Lab(r, g, b);
        const uint8_t *back = Rgb(lab[0], lab[1], lab[2]);
        const int e =
            std::max({std::abs(back[0] - r), std::abs(back[1] - g), std::abs(back[2] - b)});
        worst = std::max(worst, e);
        sum += e;
      }
    }
  }
  std::printf("Lab round trip: largest error %d, mean %.3f\n", worst, sum / 16777216.0);
  EXPECT_LE(worst, 13);
  EXPECT_LT(sum / 16777216.0, 1.15);
}

}  // namespace
}  // namespace datatest
