// The generator's check of a muscle set: the generated set passes, and each
// kind of fault in an otherwise sound set is refused.
#include <gtest/gtest.h>

#include <functional>

#include "head_folder.h"
#include "muscle_check.h"
#include "muscle_set.h"

namespace {

using namespace datagen;

// Face size given to the check for the sound set; vertex indices must stay below it, so a value of
// exactly 5442 already counts as past the face.
constexpr int kFaceVertices = 5442;

// One morph, one linear muscle with its head field and wrinkles, the stop.
MuscleSet SoundSet() {
  MuscleSet set;
  set.deformations.push_back({"jaw.dat", {}});
  // Weight indices 10 and 4999 sit below both the face size and 9,999, so this field passes until
  // a case appends a bad index.
  set.headFields.push_back({"field.txt", {{10, 0.2}, {9999 - 5000, 0.3}}});
  set.furrows.push_back({"folds.png", {}, {}});
  MuscleRecord morph;
  morph.name = "Jaw open";
  morph.deformation = "jaw.dat";
  MuscleRecord muscle;
  muscle.name = "Zygomatic maj L";
  muscle.headField = "field.txt";
  // The skin end and both nodes differ from the fixed end and from vertex 0; several fault cases
  // break exactly one of these.
  muscle.skeleton = 100, muscle.skin = 200, muscle.nodeCCW = 201, muscle.nodeCW = 199;
  muscle.effectiveAngle = 1, muscle.outerArea = 0.3;
  muscle.furrows = "folds.png";
  MuscleRecord stop;
  stop.name = "Nose stop";
  stop.skeleton = 300, stop.outerArea = 0.1;
  // Order matters: the cases reach the morph as records[0], the linear muscle as records[1] and
  // the stop as records[2].
  set.records = {morph, muscle, stop};
  return set;
}

TEST(MuscleCheck, GeneratedAndSoundSetsPass) {
  const GenericHead generic = BuildGenericHead();
  const MuscleSet set = BuildMuscleSet(generic);
  EXPECT_EQ(set.records.size(), 59u);
  // The face size comes from the generic head's close-neutral face mesh, so the generated set is
  // checked against the mesh it was built for.
  EXPECT_EQ(CheckMuscleSet(set, int(generic.heads[kCloseNeutral][kFace].vertices.size())),
            std::vector<std::string>{});
  EXPECT_EQ(CheckMuscleSet(SoundSet(), kFaceVertices), std::vector<std::string>{});
}

TEST(MuscleCheck, RefusesEachFault) {
  const struct {
    const char *fault;
    std::function<void(MuscleSet &)> make;
    // Each case uses the sound face size unless it gives a third value.
    int faceVertices = kFaceVertices;
  } cases[] = {
      {"skeleton past the face", [](MuscleSet &s) { s.records[1].skeleton = kFaceVertices; }},
      {"negative skin end", [](MuscleSet &s) { s.records[1].skin = -1; }},
      {"node past the face", [](MuscleSet &s) { s.records[1].nodeCW = kFaceVertices + 7; }},
      {"stop past the face", [](MuscleSet &s) { s.records[2].skeleton = kFaceVertices; }},
      {"counter-clockwise node at the fixed end",
       [](MuscleSet &s) { s.records[1].nodeCCW = s.records[1].skeleton; }},
      {"clockwise node at the fixed end",
       [](MuscleSet &s) { s.records[1].nodeCW = s.records[1].skeleton; }},
      {"skin end at the fixed end",
       [](MuscleSet &s) { s.records[1].skin = s.records[1].skeleton; }},
      {"a node on vertex 0: no linear muscle, no morph",
       [](MuscleSet &s) { s.records[1].nodeCCW = 0; }},
      {"no reach: no linear muscle", [](MuscleSet &s) { s.records[1].outerArea = 0; }},
      {"stop without reach", [](MuscleSet &s) { s.records[2].outerArea = 0; }},
      // On a face of more vertices than the field holds weights.
      {"head field past 9,999",
       [](MuscleSet &s) {
         // With a 20000-vertex face, index 10000 is still on the face, so only the 9,999 limit can
         // cause the refusal.
         s.headFields[0].weights.push_back({10000, 0.1});
       },
       20000},
      {"head field past the face",
       [](MuscleSet &s) {
         s.headFields[0].weights.push_back({kFaceVertices, 0.1});
       }},
      {"negative head-field index",
       [](MuscleSet &s) {
         s.headFields[0].weights.push_back({-1, 0.1});
       }},
      {"missing deformation", [](MuscleSet &s) { s.records[0].deformation = "gone.dat"; }},
      {"missing negative deformation",
       [](MuscleSet &s) { s.records[0].deformationNegative = "gone_neg.dat"; }},
      {"missing head field", [](MuscleSet &s) { s.records[1].headField = "gone.txt"; }},
      {"missing wrinkle picture", [](MuscleSet &s) { s.records[1].furrows = "gone.png"; }},
  };
  for (const auto &c : cases) {
    // A fresh sound set for each case keeps faults from piling up, so each case shows that its one
    // fault alone is refused.
    MuscleSet set = SoundSet();
    c.make(set);
    // Any message at all counts as refusal; the fault name is printed only when a case wrongly
    // passes.
    EXPECT_FALSE(CheckMuscleSet(set, c.faceVertices).empty()) << c.fault;
  }
}

}  // namespace
