// The muscle engine's rules (name rules, thresholds, the three passes, the
// nose stop, the furrow weights) against recording fakes of Sculptlib and
// vnr_lib.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "fake_sculpt.h"
#include "puppet_lib/puppet_lib.h"

namespace {

// One pass of a vertex coordinate moved by the fakes' contraction c: the
// engine adds (after - start) to the start.
float Moved(float start, float c) { return start + ((start + c) - start); }

// Two distinct handles that AddMorph stores, so that each recorded ApplyMorph shows which of the
// two models it received.
constexpr TModelHandle kPositive = 11;
constexpr TModelHandle kNegative = 12;

// Records on the heap (each holds a 40 kB head field), built by name.
class Records {
 public:
  // memset zeroes the whole record, so every field not set here is 0, and file names are empty
  // strings. Each record lives in its own unique_ptr, so a returned reference stays valid as later
  // records are added. The name must fit the name field, because strcpy does not check.
  MuscleDefinition &Add(const char *name) {
    auto record = std::make_unique<MuscleDefinition>();
    std::memset(record.get(), 0, sizeof(MuscleDefinition));
    std::strcpy(record->name, name);
    record->furrowImage = VSK_NO_IMAGE;
    records_.push_back(std::move(record));
    return *records_.back();
  }
  // A record with a positive and a negative deformation model.
  MuscleDefinition &AddMorph(const char *name) {
    MuscleDefinition &r = Add(name);
    std::strcpy(r.fnameDeformation, "pos.bin");
    std::strcpy(r.fnameDeformationNegative, "neg.bin");
    r.deformation = kPositive;
    r.deformationNegative = kNegative;
    return r;
  }
  // A linear muscle between vertices 0 (fixed end) and 1 (skin end), side
  // nodes 2 and 3.
  MuscleDefinition &AddLinear(const char *name) {
    // With outerArea 0.5 above 1e-4 and a nonzero attachmentNodeCW, the engine treats the record
    // as a linear muscle; a test sets attachmentNodeCW to 0 to make a record that never contracts.
    MuscleDefinition &r = Add(name);
    r.attachmentSkeleton = 0;
    r.attachmentSkin = 1;
    r.attachmentNodeCCW = 2;
    r.attachmentNodeCW = 3;
    r.outerArea = 0.5f;
    r.effectiveAngle = 2.0f;
    return r;
  }
  // The array as the library hands it out.
  std::vector<MuscleDefinition> Array() const {
    // Copies every record by value into one contiguous array, which is the form
    // VSK_SetAvatarExpression reads.
    std::vector<MuscleDefinition> out;
    for (const auto &r : records_) out.push_back(*r);
    return out;
  }

 private:
  std::vector<std::unique_ptr<MuscleDefinition>> records_;
};

class EngineRules : public ::testing::Test {
 protected:
  // Reset clears the recorded calls and the texture before region 0 is rebuilt. Vertex 1 at (3, 4,
  // 0) lies 5 from the origin, so L = 5 in every contraction below.
  void SetUp() override {
    fake::Reset();
    // Vertex 0 at the origin, vertex 1 at distance 5, then a row along x.
    fake::Model().region0 = {{0, 0, 0}, {3, 4, 0}, {1, 1, 0}, {-1, 1, 0}, {2, 0, 1}, {9, 9, 9}};
  }
  void TearDown() override { fake::Reset(); }

  // The array is kept in array_ so that, after the call, tests can compare the pointers the engine
  // passed against fields such as array_[i].headField. A negative amountCount passes
  // amounts.size(); the model handle is 1.
  int32_t Run(const Records &records, const std::vector<float> &amounts, float total = 1.0f,
              float furrows = 1.0f, int32_t amountCount = -1) {
    array_ = records.Array();
    return VSK_SetAvatarExpression(
        1, array_.data(), static_cast<int32_t>(array_.size()), amounts.data(),
        amountCount < 0 ? static_cast<int32_t>(amounts.size()) : amountCount, total, furrows);
  }

  std::vector<MuscleDefinition> array_;
};

// One morph record per case: which model it adds and at what weight (T = 2).
TEST_F(EngineRules, MorphModelAndWeightFollowTheNameRules) {
  struct Case {
    const char *name;
    float amount;
    bool negativeFile;
    const char *call;  // nullptr: no morph
    TModelHandle morph;
    float weight;
  };
  // Amounts of magnitude 0.00001 make no morph, while 0.0000101 does, so the cut is strict. A
  // negative amount uses the negative model at |amount| x T, and makes no morph when the negative
  // file name is empty. Exactly "Jaw open", the eyelid names and "Gaze left" skip T: 0.5 stays
  // 0.5. "Jaw open wide" and the lowercase "jaw open" get T. The Orb and Levator names multiply by
  // 3: "Orb oris L" gives 0.5 x 2 x 3 = 3, and a name with both Orb parts is still 3. "Eyelid Orb
  // oculi" gives 0.5 x 3 = 1.5, with no T.
  const Case cases[] = {
      {"Smile", 0.00001f, true, nullptr, 0, 0},
      {"Smile", -0.00001f, true, nullptr, 0, 0},
      {"Smile", 0.0000101f, true, "ApplyMorph", kPositive, 0.0000101f * 2.0f},
      {"Smile", -0.5f, true, "ApplyMorph", kNegative, 0.5f * 2.0f},
      {"Smile", -0.5f, false, nullptr, 0, 0},
      {"Jaw open", 0.5f, true, "ApplyMorph", kPositive, 0.5f},
      {"Jaw open wide", 0.5f, true, "ApplyMorph", kPositive, 1.0f},
      {"Upper Eyelid L", 0.5f, true, "ApplyMorph", kPositive, 0.5f},
      {"Gaze left", -0.25f, true, "ApplyMorph", kNegative, 0.25f},
      {"Orb oris L", 0.5f, true, "ApplyMorph", kPositive, 0.5f * 2.0f * 3.0f},
      {"Orb oculi R", 0.5f, true, "ApplyMorph", kPositive, 3.0f},
      {"Levator palp", 0.5f, true, "ApplyMorph", kPositive, 3.0f},
      {"Orb oris Orb oculi", 0.5f, true, "ApplyMorph", kPositive, 3.0f},
      {"Eyelid Orb oculi", 0.5f, true, "ApplyMorph", kPositive, 1.5f},
      {"jaw open", 0.5f, true, "ApplyMorph", kPositive, 1.0f},
  };
  for (const Case &c : cases) {
    // Calling SetUp again clears the previous case's calls and restores region 0 within the same
    // test body.
    SetUp();
    Records records;
    MuscleDefinition &r = records.AddMorph(c.name);
    if (!c.negativeFile) r.fnameDeformationNegative[0] = '\0';
    ASSERT_EQ(Run(records, {c.amount}, 2.0f), 0);
    const auto morphs = fake::CallsNamed("ApplyMorph");
    if (c.call == nullptr) {
      EXPECT_TRUE(morphs.empty()) << c.name << " " << c.amount;
      continue;
    }
    ASSERT_EQ(morphs.size(), 1u) << c.name << " " << c.amount;
    EXPECT_EQ(morphs[0].morph, c.morph) << c.name;
    EXPECT_EQ(morphs[0].weight, c.weight) << c.name;
  }
}

TEST_F(EngineRules, AHeadFieldWeightsTheMorphUnlessTheRecordIsALinearMuscle) {
  struct Case {
    float outerArea;
    int32_t nodeCW;
    bool fieldWeighted;
  };
  // 1e-4f lies just below 1e-4 in double: not a linear muscle.
  const Case cases[] = {{0.0f, 3, true}, {0.5f, 0, true}, {1e-4f, 3, true}, {0.5f, 3, false}};
  for (const Case &c : cases) {
    SetUp();
    Records records;
    MuscleDefinition &r = records.AddMorph("Smile");
    std::strcpy(r.fnameHeadField, "smile.hf");
    r.attachmentNodeCCW = 2;
    r.attachmentNodeCW = c.nodeCW;
    r.outerArea = c.outerArea;
    ASSERT_EQ(Run(records, {0.5f}), 0);
    const auto field = fake::CallsNamed("ApplyMorphHField");
    EXPECT_EQ(field.size(), c.fieldWeighted ? 1u : 0u) << c.outerArea;
    EXPECT_EQ(fake::CallsNamed("ApplyMorph").size(), c.fieldWeighted ? 0u : 1u) << c.outerArea;
    if (!field.empty()) {
      // Pointer equality shows that the engine hands over the head field inside the array it was
      // given, not a copy.
      EXPECT_EQ(field[0].field, array_[0].headField);
    }
  }
}

// Each linear muscle contracts once per pass, three times in all, at a third of k = L x F x T.
// With L = 5, kA = 5 x 0.5 x 2 / 3 ≈ 1.667 and kB ≈ 0.833. Both muscles of a pass start from the
// same vertices, and their displacements are summed: the skin end's x goes 3, then ≈ 5.5, and so
// on.
TEST_F(EngineRules, ThreePassesStartEveryMuscleFromTheSameVertices) {
  Records records;
  records.AddLinear("A");
  MuscleDefinition &b = records.AddLinear("B Frontalis");
  b.outerArea = 0.005f;
  std::strcpy(b.fnameHeadField, "b.hf");
  ASSERT_EQ(Run(records, {0.5f, 0.25f}, 2.0f), 0);

  const auto calls = fake::CallsNamed("LinearMuscleContraction");
  // Two muscles times three passes; the calls alternate A, B within each pass.
  ASSERT_EQ(calls.size(), 6u);
  // k = L x F x T with L = 5, the distance of vertices 0 and 1.
  const float kA = 5.0f * 0.5f * 2.0f * 0.33333334f;
  const float kB = 5.0f * 0.25f * 2.0f * 0.33333334f;
  float start = 3.0f;  // x of the skin end at the start of the pass
  for (int pass = 0; pass < 3; ++pass) {
    const fake::TCall &a = calls[2 * pass];
    const fake::TCall &bCall = calls[2 * pass + 1];
    EXPECT_EQ(a.contraction, kA);
    EXPECT_EQ(bCall.contraction, kB);
    // Both muscles of a pass see the pass's start vertices.
    EXPECT_EQ(a.skin.x, start) << pass;
    EXPECT_EQ(bCall.skin.x, start) << pass;
    // Each displacement is formed exactly as the engine forms it, from the same start, so the
    // float results match bit for bit.
    start = start + (((start + kA) - start) + ((start + kB) - start));
    // The Frontalis' fixed end is lifted by 0.25 on y.
    EXPECT_EQ(bCall.skeleton.y, a.skeleton.y + 0.25f);
    EXPECT_EQ(a.skeleton.x, bCall.skeleton.x);
  }
  EXPECT_EQ(calls[0].outerArea, 0.5f);
  // B was given outerArea 0.005 but is called with 0.01.
  EXPECT_EQ(calls[1].outerArea, 0.01f);  // the smallest reach
  EXPECT_EQ(calls[0].effectiveAngle, 2.0f);
  EXPECT_EQ(calls[0].field, nullptr);
  EXPECT_EQ(calls[1].field, array_[1].headField);
  EXPECT_EQ(calls[0].regionCount, 1);
  // After the three passes, vertex 1 in the model holds the accumulated x.
  EXPECT_EQ(fake::Model().region0[1].x, start);
}

// The fake morph at weight 1 doubles region 0, so vertex 1 becomes (6, 8, 0) with length 10. The
// contraction still uses L = 5, which shows L is taken before the morphs, while the skin end
// passed in is the morphed position.
TEST_F(EngineRules, MuscleLengthsAreMeasuredBeforeTheMorphs) {
  Records records;
  records.AddMorph("Smile");  // the fake doubles every coordinate at weight 1
  records.AddLinear("A");
  ASSERT_EQ(Run(records, {1.0f, 0.5f}), 0);
  const auto calls = fake::CallsNamed("LinearMuscleContraction");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].skin.x, 6.0f);                                   // after the morph
  EXPECT_EQ(calls[0].contraction, 5.0f * 0.5f * 1.0f * 0.33333334f);  // L before it
}

// Which amounts make a linear muscle contract, and by how much (T = 1).
TEST_F(EngineRules, ContractionThresholdsAndTheZygomaticRule) {
  struct Case {
    const char *what;
    const char *name;
    float amount;
    const char *otherName;
    float otherAmount;
    float expectedF;  // 0: no contraction of the first record
  };
  // A minor zygomatic contracts by its amount minus the same-side major's amount, and not at all
  // when that difference is not positive; the other side's major is ignored. A negative amount
  // contracts with negative F. k = 5 x 0.000002 = 1e-5 does not contract, while 0.0000021 gives
  // 1.05e-5 and does. A record named "Nose stop" never contracts.
  const Case cases[] = {
      {"minor below major", "Zygomatic min L", 0.3f, "Zygomatic maj L", 0.5f, 0.0f},
      {"minor above major", "Zygomatic min L", 0.8f, "Zygomatic maj L", 0.5f, 0.8f - 0.5f},
      {"right side", "Zygomatic min R", 0.8f, "Zygomatic maj R", 0.5f, 0.8f - 0.5f},
      {"other side's major", "Zygomatic min L", 0.8f, "Zygomatic maj R", 0.5f, 0.8f},
      {"negative amount", "A", -0.5f, "X", 0.0f, -0.5f},
      {"k at the threshold", "A", 0.000002f, "X", 0.0f, 0.0f},
      {"k above the threshold", "A", 0.0000021f, "X", 0.0f, 0.0000021f},
      {"nose stop", "Nose stop", 0.5f, "X", 0.0f, 0.0f},
  };
  for (const Case &c : cases) {
    SetUp();
    Records records;
    records.AddLinear(c.name);
    MuscleDefinition &other = records.AddLinear(c.otherName);
    other.attachmentNodeCW = 0;  // never contracts itself
    ASSERT_EQ(Run(records, {c.amount, c.otherAmount}), 0);
    const auto calls = fake::CallsNamed("LinearMuscleContraction");
    // expectedF 0 means no LinearMuscleContraction call at all, from either record.
    if (c.expectedF == 0.0f) {
      EXPECT_TRUE(calls.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(calls.size(), 3u) << c.what;
    EXPECT_EQ(calls[0].contraction, 5.0f * c.expectedF * 1.0f * 0.33333334f) << c.what;
  }
}

// The "Nose stop" record, with fixed end at vertex 4 and outerArea 1, is not a linear muscle
// because its attachmentNodeCW is 0. After each pass it damps the x and z movement of every vertex
// by 1 - g, where g = exp(-d²/r²), d is the distance to the moved stop vertex and r = 3 x
// outerArea. y keeps its full movement.
TEST_F(EngineRules, NoseStopDampsXAndZButNotY) {
  Records records;
  records.AddLinear("A");
  MuscleDefinition &stop = records.Add("Nose stop");
  stop.attachmentSkeleton = 4;
  stop.outerArea = 1.0f;
  const std::vector<TVector3f> before = fake::Model().region0;
  ASSERT_EQ(Run(records, {0.2f, 0.0f}), 0);

  // One pass: every vertex moved by c; then the damping around the stop's
  // fixed end as the contraction left it.
  const float c = 5.0f * 0.2f * 1.0f * 0.33333334f;
  std::vector<TVector3f> expected = before;
  for (int pass = 0; pass < 3; ++pass) {
    const TVector3f stopAt = {expected[4].x + c, expected[4].y + c, expected[4].z + c};
    for (TVector3f &v : expected) {
      const TVector3f after = {v.x + c, v.y + c, v.z + c};
      const float dx = after.x - stopAt.x, dy = after.y - stopAt.y, dz = after.z - stopAt.z;
      const float r = 3.0f * 1.0f;
      const float g = std::exp(-((dx * dx + dy * dy + dz * dz) / (r * r)));
      v.x = v.x + (after.x - v.x) * (1.0f - g);
      v.y = v.y + (after.y - v.y);
      v.z = v.z + (after.z - v.z) * (1.0f - g);
    }
  }
  for (size_t v = 0; v < before.size(); ++v) {
    EXPECT_EQ(fake::Model().region0[v].x, expected[v].x) << v;
    EXPECT_EQ(fake::Model().region0[v].y, expected[v].y) << v;
    EXPECT_EQ(fake::Model().region0[v].z, expected[v].z) << v;
  }
  // At the stop itself x and z hold still while y moves.
  EXPECT_EQ(fake::Model().region0[4].x, before[4].x);
  EXPECT_EQ(fake::Model().region0[4].z, before[4].z);
  EXPECT_NE(fake::Model().region0[4].y, before[4].y);
}

// Region 0 has vertices 0 to 5, so node 6, skin -1 and a stop at 99 each fall outside it. A stop
// with outerArea 0 (r = 0) would give NaN. None of these changes the model: only "Fine" (amount
// 0.2) contracts, and vertex 1 moves by c three times, undamped.
TEST_F(EngineRules, RecordsThatWouldReadOutOfBoundsTakeNoPart) {
  Records records;
  records.AddLinear("Past the end").attachmentNodeCW = 6;
  records.AddLinear("Negative").attachmentSkin = -1;
  MuscleDefinition &stop = records.Add("Nose stop");
  stop.attachmentSkeleton = 99;
  stop.outerArea = 1.0f;
  MuscleDefinition &flat = records.Add("Nose stop");  // R = 0 would give NaN
  flat.attachmentSkeleton = 1;
  records.AddLinear("Fine");
  const std::vector<TVector3f> before = fake::Model().region0;
  ASSERT_EQ(Run(records, {0.5f, 0.5f, 0.0f, 0.0f, 0.2f}), 0);
  EXPECT_EQ(fake::CallsNamed("LinearMuscleContraction").size(), 3u);
  for (const TVector3f &v : fake::Model().region0) EXPECT_FALSE(std::isnan(v.x));
  const float c = 5.0f * 0.2f * 1.0f * 0.33333334f;
  EXPECT_EQ(fake::Model().region0[1].x, Moved(Moved(Moved(before[1].x, c), c), c));
}

// Only the first min(record count, amountCount) records take part. Two records with amountCount 1
// give one morph, and four amounts with two records give two.
TEST_F(EngineRules, OnlyTheFirstMinCountAmountCountRecordsTakePart) {
  Records records;
  records.AddMorph("One");
  records.AddMorph("Two");
  ASSERT_EQ(Run(records, {0.5f, 0.5f}, 1.0f, 1.0f, 1), 0);
  EXPECT_EQ(fake::CallsNamed("ApplyMorph").size(), 1u);
  SetUp();
  ASSERT_EQ(Run(records, {0.5f, 0.5f, 0.5f, 0.5f}), 0);
  EXPECT_EQ(fake::CallsNamed("ApplyMorph").size(), 2u);
  // m = 0: the vertex count is read and nothing else happens.
  SetUp();
  // With amountCount 0 only the vertex count is read.
  ASSERT_EQ(Run(records, {}, 1.0f, 1.0f, 0), 0);
  EXPECT_EQ(fake::CallNames(), std::vector<std::string>{"GetModelNumVertices"});
  // A failing vertex count is returned before anything changes.
  SetUp();
  fake::Model().vertexCountResult = -4;
  // A failing vertex-count result is returned as it is, with no other call made.
  EXPECT_EQ(Run(records, {0.5f, 0.5f}), -4);
  EXPECT_EQ(fake::CallNames(), std::vector<std::string>{"GetModelNumVertices"});
}

// The zygomatic pair and the nose stop set off the engine's adjustments, yet the records and
// amounts passed in must compare equal, byte for byte, afterwards.
TEST_F(EngineRules, TheCallersRecordsAndAmountsStayAsTheyWere) {
  Records records;
  records.AddMorph("Zygomatic min L");
  records.AddLinear("Zygomatic maj L");
  records.AddLinear("Nose stop");
  const std::vector<float> amounts = {0.3f, 0.5f, 0.1f};
  const std::vector<MuscleDefinition> copy = records.Array();
  const std::vector<float> amountsCopy = amounts;
  ASSERT_EQ(Run(records, amounts), 0);
  EXPECT_EQ(std::memcmp(array_.data(), copy.data(), copy.size() * sizeof(MuscleDefinition)), 0);
  EXPECT_EQ(amounts, amountsCopy);
}

class FurrowRules : public EngineRules {
 protected:
  // Gives the fake model a real 4 x 4 RGBA texture of value 100, copied in so that the loaded
  // image can be freed. fake::Reset frees that texture again.
  void SetUp() override {
    EngineRules::SetUp();
    ASSERT_EQ(VSK_CreateEmptyImage(&fake::Model().texture), 0);
    std::vector<uint8_t> pixels(4 * 4 * 4, 100);
    VSK_IMAGEHANDLE made = VSK_NO_IMAGE;
    ASSERT_EQ(VSK_LoadImageFromBuffer(&made, pixels.data(), 4, 4, 16, VSK_MODE_RGBA32), 0);
    VSK_CopyImage(made, fake::Model().texture);
    VSK_FreeImage(made);
  }
  // Each side x side mask, filled with 128, is kept in images_ until TearDown frees it.
  VSK_IMAGEHANDLE Furrow(int32_t side) {
    std::vector<uint8_t> pixels(static_cast<size_t>(side * side * 4), 128);
    VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
    EXPECT_EQ(VSK_LoadImageFromBuffer(&image, pixels.data(), side, side, side * 4, VSK_MODE_RGBA32),
              0);
    images_.push_back(image);
    return image;
  }
  // The masks are freed before the base TearDown, whose Reset frees the model texture.
  void TearDown() override {
    for (const VSK_IMAGEHANDLE image : images_) VSK_FreeImage(image);
    images_.clear();
    EngineRules::TearDown();
  }
  MuscleDefinition &AddFurrow(Records &records, const char *name, VSK_IMAGEHANDLE image,
                              float contrast) {
    MuscleDefinition &r = records.Add(name);
    std::strcpy(r.fnameFurrows, "f.png");
    r.furrowImage = image;
    r.contrastFurrows = contrast;
    return r;
  }
  std::vector<VSK_IMAGEHANDLE> images_;
};

// The expected weight is total x amount x contrast x the furrow argument: 1.5 x 0.3 x 0.7 x 0.6.
// Slot 0 is the Lab-converted texture at weight 1. Each record then gets a slot, and a record with
// no image gets VSK_NO_IMAGE at 0.
TEST_F(FurrowRules, WeightsAreTotalTimesAmountTimesContrastTimesIntensity) {
  Records records;
  const VSK_IMAGEHANDLE first = Furrow(4);
  AddFurrow(records, "First", first, 0.7f);
  records.Add("Without furrow").contrastFurrows = 0.0f;
  ASSERT_EQ(Run(records, {0.3f, 0.9f}, 1.5f, 0.6f), 0);
  EXPECT_EQ(
      fake::CallNames(),
      (std::vector<std::string>{"GetModelNumVertices", "GetModelRegionVertices", "GetModelTexture",
                                "RGBToLab", "PutFurrowMasks", "SetModelTexture"}));
  const fake::TCall put = fake::CallsNamed("PutFurrowMasks")[0];
  ASSERT_EQ(put.images.size(), 3u);
  EXPECT_EQ(put.images[0], fake::CallsNamed("RGBToLab")[0].images[0]);
  EXPECT_EQ(put.images[1], first);
  EXPECT_EQ(put.images[2], VSK_NO_IMAGE);
  EXPECT_EQ(put.weights[0], 1.0f);
  EXPECT_EQ(put.weights[1], 1.5f * 0.3f * 0.7f * 0.6f);
  EXPECT_EQ(put.weights[2], 0.0f);
}

TEST_F(FurrowRules, NothingIsBlendedBelowTheThresholdOrFromAMaskOfAnotherSize) {
  struct Case {
    const char *what;
    int32_t side;
    float amount;
    bool blended;
  };
  // Weight = amount x contrast 1: 1e-4f lies below 1e-4 in double.
  const Case cases[] = {{"at the threshold", 4, 1e-4f, false},
                        {"above the threshold", 4, 1.01e-4f, true},
                        {"negative", 4, -0.5f, false},
                        {"mask of another size", 5, 0.5f, false}};
  for (const Case &c : cases) {
    // Frees the previous case's masks and the texture before SetUp builds a new texture.
    TearDown();
    SetUp();
    Records records;
    AddFurrow(records, "Furrow", Furrow(c.side), 1.0f);
    ASSERT_EQ(Run(records, {c.amount}), 0);
    EXPECT_EQ(fake::CallsNamed("PutFurrowMasks").size(), c.blended ? 1u : 0u) << c.what;
    EXPECT_EQ(fake::CallsNamed("SetModelTexture").size(), c.blended ? 1u : 0u) << c.what;
  }
  // A mask of another size is left out; the others still blend.
  TearDown();
  SetUp();
  Records records;
  AddFurrow(records, "Wrong size", Furrow(5), 1.0f);
  AddFurrow(records, "Right size", Furrow(4), 1.0f);
  ASSERT_EQ(Run(records, {0.5f, 0.5f}), 0);
  const auto put = fake::CallsNamed("PutFurrowMasks");
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ(put[0].images[1], VSK_NO_IMAGE);
  EXPECT_EQ(put[0].weights[1], 0.0f);
  EXPECT_EQ(put[0].weights[2], 0.5f);
}

}  // namespace
