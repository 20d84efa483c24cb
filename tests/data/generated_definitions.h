// The generated neutral head and the definitions of the generated data
// folder, loaded once for a test suite: the fixture the tests of the
// definitions share.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data_readers.h"
#include "engine_definitions.h"
#include "neutral_head.h"

namespace datatest {

using Vertices = std::vector<TVector3f>;

// The vertices of one region of `model`.
inline Vertices RegionOf(TModelHandle model, int region) {
  int32_t n = 0;
  VSK_GetModelNumVertices(model, region, &n);
  Vertices v(n);
  VSK_GetModelRegionVertices(model, region, v.data());
  return v;
}

// `Suite` is the fixture deriving from this one, so that each suite holds
// its own head and definitions.
template <class Suite>
class GeneratedDefinitions : public ::testing::Test {
 protected:
  // The neutral head, the definitions and the map from the 66 points to
  // their vertices; the data folder must be loaded first.
  static void LoadHeadAndDefinitions() {
    neutral_ = sculpt_test::MakeNeutralHead().handle;
    defs_ = new LoadedDefinitions;
    loaded_ = defs_->Load(std::string(MASQUER_DATA_DIR) + "/");
    const std::vector<long> pairs = ReadIntegers("grd66.txt");
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) map_[pairs[i]] = int(pairs[i + 1]);
  }
  static void TearDownTestSuite() {
    delete defs_;
    defs_ = nullptr;
    if (neutral_ >= 0) VSK_FreeModel(neutral_);
    neutral_ = -1;
  }
  void SetUp() override {
    if (neutral_ < 0) GTEST_SKIP() << "the generated data folder is missing";
    ASSERT_TRUE(loaded_) << "muscles.xml or a file it names cannot be loaded";
  }

  static inline TModelHandle neutral_ = -1;
  static inline LoadedDefinitions *defs_ = nullptr;
  static inline bool loaded_ = false;
  static inline std::array<int, 66> map_{};
};

}  // namespace datatest
