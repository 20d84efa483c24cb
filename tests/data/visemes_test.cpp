// The fifteen phoneme mouths (visemes) on the generated neutral head, each
// at full amount: the shapes that carry lip-sync must be told apart, and
// the few that define a sound must do it (lips shut for B, M, P; the lower
// lip under the upper teeth for F, V; the tongue between the teeth for TH).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <visagekit/feature_points.h>

#include "face_grid.h"
#include "generated_definitions.h"
#include "head_shape.h"
#include "teeth_regions.h"
#include "vertex_roles.h"

namespace datatest {
namespace {

const char *const kVisemes[] = {"Phoneme A",  "Phoneme B,M,P", "Phoneme CH",  "Phoneme D,S,T",
                                "Phoneme EE", "Phoneme EH",    "Phoneme F,V", "Phoneme I",
                                "Phoneme K",  "Phoneme N",     "Phoneme O",   "Phoneme U",
                                "Phoneme R",  "Phoneme TH",    "Phoneme W"};

// The quiet sounds: the tongue makes them, not the lips, over a relaxed
// mouth.
const char *const kQuiet[] = {"Phoneme K", "Phoneme N", "Phoneme D,S,T"};

// Sounds whose mouths may look alike: two quiet ones.
bool MayShare(const std::string &a, const std::string &b) {
  const auto quiet = [](const std::string &n) {
    return std::find(std::begin(kQuiet), std::end(kQuiet), n) != std::end(kQuiet);
  };
  return quiet(a) && quiet(b);
}

// The upper row's biting edge: the lowest height of its vertices.
float UpperEdge(const Vertices &upper) {
  float y = 10;
  for (const TVector3f &v : upper) y = std::min(y, v.y);
  return y;
}

// Where a closed head's rows of teeth and its inner lips' middles stand
// against the line where a fitted closed-mouth photo's lips meet, with a
// shape at `amount`: the rows rest around the line, the lips on it, and
// each moves by its displacement (the first copy of the rows, which a
// closed head draws).
struct ClosedMouth {
  float upperEdge, lowerEdge;  // the biting edges' middles
  float upperLip, lowerLip;    // the inner lips' middles
};

// The upper row's lowest point and the lower row's biting edge in the
// middle (its top row's middle column), in the first copy.
std::pair<float, float> ClosedEdges(const Vertices &upper, const Vertices &lower) {
  const float up = UpperEdge(Vertices(upper.begin(), upper.begin() + datagen::teeth::kUpperCopy));
  return {up, lower[datagen::teeth::kColumns / 2].y};
}

// How far a closed head's lips cover the rows' edges (about 0.015 is a
// pixel on a portrait's face); below 0, the crowns show past the lip.
float UpperCover(const ClosedMouth &m) { return m.upperEdge - m.upperLip; }
float LowerCover(const ClosedMouth &m) { return m.lowerLip - m.lowerEdge; }

class Visemes : public GeneratedDefinitions<Visemes> {
 protected:
  static void SetUpTestSuite() {
    if (!sculpt_test::LoadGeneratedDataFolder()) return;
    LoadHeadAndDefinitions();
    if (!loaded_) return;
    for (const char *name : kVisemes) posed_[name] = PoseOf(neutral_, name);
    open_ = sculpt_test::MakeBaseHeadModel(1, false);
  }
  static void TearDownTestSuite() {
    if (open_ >= 0) VSK_FreeModel(open_);
    open_ = -1;
    GeneratedDefinitions::TearDownTestSuite();
  }
  // The face, upper and lower teeth of a copy of head with the viseme at
  // full amount.
  static std::array<Vertices, 3> PoseOf(TModelHandle head, const std::string &name) {
    TModelHandle m = -1;
    VSK_InitModel(&m, 0);
    VSK_CopyModel(head, m);
    defs_->ApplyOne(m, name, 1.0f);
    std::array<Vertices, 3> posed{RegionOf(m, 0), RegionOf(m, 3), RegionOf(m, 4)};
    VSK_FreeModel(m);
    return posed;
  }
  static TVector3f At(const std::string &name, int point) { return posed_[name][0][map_[point]]; }
  // A closed head's mouth with the shape at `amount`.
  static ClosedMouth Mouth(const std::string &name, float amount) {
    const Vertices &face = RegionOf(neutral_, 0);
    const auto [restUpper, restLower] = ClosedEdges(RegionOf(neutral_, 3), RegionOf(neutral_, 4));
    if (!posed_.count(name)) posed_[name] = PoseOf(neutral_, name);
    const auto &[posedFace, posedUpper, posedLower] = posed_[name];
    const auto [upper, lower] = ClosedEdges(posedUpper, posedLower);
    const auto moved = [&](int point) {
      return (posedFace[map_[point]].y - face[map_[point]].y) * amount;
    };
    return {float(datagen::teeth::kClosedUpperParting) + (upper - restUpper) * amount,
            float(-datagen::teeth::kClosedLowerParting) + (lower - restLower) * amount,
            moved(VSK_FP_UPPER_INNER_LIP), moved(VSK_FP_LOWER_INNER_LIP)};
  }

  static std::map<std::string, std::array<Vertices, 3>> posed_;  // face, upper and lower teeth
  // The open head: a face fitted to a photo with the mouth open.
  static inline TModelHandle open_ = -1;
};
std::map<std::string, std::array<Vertices, 3>> Visemes::posed_;

// B, M, P, on the closed head and on the open one (as a face fitted to a
// photo with the mouth open holds it): at each of the three inner-lip
// points the lower lip comes up to (or past) the upper one and lies well
// behind it, so the lips shut without cutting through each other.
TEST_F(Visemes, BmpShutsTheLipsWithTheLowerOneBehind) {
  const std::pair<int, int> rims[] = {{VSK_FP_LEFT_UPPER_INNER_LIP, VSK_FP_LEFT_LOWER_INNER_LIP},
                                      {VSK_FP_UPPER_INNER_LIP, VSK_FP_LOWER_INNER_LIP},
                                      {VSK_FP_RIGHT_UPPER_INNER_LIP, VSK_FP_RIGHT_LOWER_INNER_LIP}};
  for (const TModelHandle head : {neutral_, open_}) {
    const Vertices face = PoseOf(head, "Phoneme B,M,P")[0];
    const char *which = head == open_ ? "open" : "closed";
    for (auto [upper, lower] : rims) {
      const TVector3f u = face[map_[upper]], l = face[map_[lower]];
      EXPECT_LE(u.y, l.y + 0.002f) << which << " head, points " << upper << ", " << lower;
      EXPECT_LT(l.z, u.z - 0.05f) << which << " head, points " << upper << ", " << lower;
    }
  }
  // The lower teeth's front stays behind the rolled-in lower lip that
  // covers them on an open-mouthed photo (its front centre in the copy an
  // open head draws).
  const auto &[face, upperTeeth, lowerTeeth] = PoseOf(open_, "Phoneme B,M,P");
  EXPECT_LT(lowerTeeth[datagen::teeth::kLowerCopy].z, face[map_[VSK_FP_LOWER_INNER_LIP]].z);
}

// B, M, P on the closed head and on the open one, across the middle of the
// mouth: the upper lip's rim folds up behind the row above it, which becomes
// the lip's edge, and the lower lip's rim comes up past that edge, behind
// it. A photo that bares its teeth paints the crowns' edge onto the upper
// rim's quads; left at the edge, they drew broken white fragments along
// the shut lips' line.
TEST_F(Visemes, BmpFoldsTheUpperRimBehindTheLipsEdge) {
  const std::vector<int> number = datagen::NumberFace().number;
  const auto at = [&](int row, int k) { return number[datagen::grid::NaturalIndex(row, k)]; };
  const int rim = datagen::grid::kUpperLipRow;
  for (const TModelHandle head : {neutral_, open_}) {
    const Vertices face = PoseOf(head, "Phoneme B,M,P")[0];
    const char *which = head == open_ ? "open" : "closed";
    for (int k = -5; k <= 5; ++k) {
      const TVector3f tucked = face[at(rim, k)], edge = face[at(rim - 1, k)];
      const TVector3f lower = face[at(datagen::grid::kLowerLipRow, k)];
      EXPECT_GT(tucked.y, edge.y - 0.005f) << which << " head, column " << k;
      EXPECT_LT(tucked.z, edge.z - 0.05f) << which << " head, column " << k;
      EXPECT_GT(lower.y, edge.y) << which << " head, column " << k;
      EXPECT_LT(lower.z, tucked.z - 0.05f) << which << " head, column " << k;
    }
  }
}

// B, M, P on the open head: the rows below the lower lip's rim in the
// middle of the mouth share the rise that shuts the gap, no band between two
// of them stretching to more than three times its height. Taken by two rows,
// the rise stretched the photo's lip and the teeth painted along its rim into
// upright stripes, and a band stretched to 3.6 times still showed them on a
// wide grin.
TEST_F(Visemes, BmpSpreadsTheLowerLipsRiseOverItsRows) {
  const Vertices rest = RegionOf(open_, 0);
  const Vertices face = PoseOf(open_, "Phoneme B,M,P")[0];
  const std::vector<int> number = datagen::NumberFace().number;
  for (int k = -2; k <= 2; ++k) {
    for (int row = datagen::grid::kLowerLipRow; row < datagen::grid::kLowerLipRow + 6; ++row) {
      const int a = number[datagen::grid::NaturalIndex(row, k)];
      const int b = number[datagen::grid::NaturalIndex(row + 1, k)];
      const auto length = [&](const Vertices &v) {
        return std::hypot(v[a].x - v[b].x, v[a].y - v[b].y, v[a].z - v[b].z);
      };
      EXPECT_LT(length(face), 3.0f * length(rest)) << "column " << k << ", row " << row;
    }
  }
}

// F, V: the lower lip's rim rolls up a little and back, behind the front of
// the upper teeth, and the upper lip rises off them by 0.02 more than the
// rim, so that a closed head's crowns show between the lips. That head's
// upper biting edge comes down to 0.05 below the rim, so that the lip hides
// it: held above the rim, the edge left a dark line under a bright strip of
// crowns. On the open head (the copy of the rows it
// draws) the lower row rises about as far as its crowns show under the
// upper ones, and only its gum shows under them, as the inside of a lip.
TEST_F(Visemes, FvTucksTheLowerLipUnderTheUpperTeeth) {
  namespace teeth = datagen::teeth;
  const Vertices &before = RegionOf(neutral_, 0);
  const auto rise = [&](int point) { return At("Phoneme F,V", point).y - before[map_[point]].y; };
  const float lowerRise = rise(VSK_FP_LOWER_INNER_LIP);
  EXPECT_GT(lowerRise, 0.004f);
  EXPECT_LT(At("Phoneme F,V", VSK_FP_LOWER_INNER_LIP).z,
            before[map_[VSK_FP_LOWER_INNER_LIP]].z - 0.12f);
  EXPECT_GT(rise(VSK_FP_UPPER_INNER_LIP) - lowerRise, 0.02f) << "the upper lip rises off the teeth";
  const ClosedMouth closed = Mouth("Phoneme F,V", 1.0f);
  EXPECT_LT(closed.upperEdge, closed.lowerLip - 0.05f)
      << "the closed head's upper edge passes behind the lower rim";
  const float lowerRowRise = PoseOf(open_, "Phoneme F,V")[2][teeth::kLowerCopy].y -
                             RegionOf(open_, 4)[teeth::kLowerCopy].y;
  EXPECT_GT(lowerRowRise, 0.17f) << "the open head's lower crowns go behind the upper ones";
}

// The tongue's tip: the frontmost of the tongue's vertices.
float TongueTip(const Vertices &lower) {
  float tip = -10;
  for (size_t i = 0; i < lower.size(); ++i) {
    if (datagen::teeth::OnTongue(int(i))) tip = std::max(tip, lower[i].z);
  }
  return tip;
}

// TH: the tongue's tip comes out in front of the lower incisors.
TEST_F(Visemes, ThPutsTheTongueBetweenTheTeeth) {
  const Vertices &lower = posed_["Phoneme TH"][2];
  ASSERT_EQ(lower.size(), 2u * datagen::teeth::kLowerCopy);
  EXPECT_GT(TongueTip(lower), lower[0].z) << "the tip passes the lower incisors' front";
  for (const char *other : {"Phoneme A", "Phoneme D,S,T"}) {
    const Vertices &still = posed_[other][2];
    EXPECT_LT(TongueTip(still), still[0].z) << other << " keeps the tongue behind the teeth";
  }
}

// The opening jaw takes the lower row (the front centre of the copy a head
// draws) down with the lower lip's middle and keeps its depth against the
// upper row: a row taken back showed its far end inside a turned head's open
// mouth as a cut edge. A closed head's row, hidden behind its lip at rest,
// stays well short of the lip's drop, so that a row of its crowns shows
// above the lip, and its upper row comes down into the opening; an open
// head's rows, already showing at its lips, stay with them: the lower row
// drops nearly as far as the lip, and the upper row stays where it is. Moved
// as a closed head's, an open head's upper row uncovered its gum under the
// lip, and its lower row its gum above the lip.
TEST_F(Visemes, JawTakesTheLowerRowDownWithTheLipAtItsDepth) {
  struct Case {
    TModelHandle head;
    const char *which;
    int copy;            // the copy of the rows the head draws: 0 the first, 1 the second
    float bared[2];      // the range of the lip's drop less the row's
    float upperDrop[2];  // the range of the upper row's drop
  };
  const Case cases[] = {
      {neutral_, "closed", 0, {0.14f, 0.22f}, {0.065f, 0.135f}},
      {open_, "open", 1, {0.0f, 0.08f}, {-0.001f, 0.001f}},
  };
  for (const Case &c : cases) {
    const Vertices &face = RegionOf(c.head, 0), &upper = RegionOf(c.head, 3),
                   &lower = RegionOf(c.head, 4);
    ASSERT_EQ(upper.size(), 2u * datagen::teeth::kUpperCopy) << c.which;
    ASSERT_EQ(lower.size(), 2u * datagen::teeth::kLowerCopy) << c.which;
    const int up = c.copy * datagen::teeth::kUpperCopy, low = c.copy * datagen::teeth::kLowerCopy;
    for (const char *name : {"Jaw open", "Phoneme A"}) {
      const auto &[posedFace, posedUpper, posedLower] = PoseOf(c.head, name);
      const int lip = map_[VSK_FP_LOWER_INNER_LIP];
      const float lipDrop = face[lip].y - posedFace[lip].y,
                  rowDrop = lower[low].y - posedLower[low].y;
      EXPECT_GT(lipDrop - rowDrop, c.bared[0]) << c.which << " head, " << name;
      EXPECT_LT(lipDrop - rowDrop, c.bared[1]) << c.which << " head, " << name;
      EXPECT_NEAR(posedLower[low].z - posedUpper[up].z, lower[low].z - upper[up].z, 0.02f)
          << c.which << " head, " << name;
      const float upperDrop = upper[up].y - posedUpper[up].y;
      EXPECT_GT(upperDrop, c.upperDrop[0]) << c.which << " head, " << name;
      EXPECT_LT(upperDrop, c.upperDrop[1]) << c.which << " head, " << name;
    }
  }
}

// A face fitted from a closed-mouth photo holds its rows of teeth apart
// around the line where the lips meet, so that a slit between the lips shows
// the mouth's inside; the sounds that part the lips over nearly closed
// teeth bring the rows together, so that the teeth show between them: the
// gap between the upper row's biting edge and the lower row's (its first
// strip's vertices) narrows.
TEST_F(Visemes, SlightlyPartedLipsBringTheRowsTogether) {
  const auto gap = [](const Vertices &upper, const Vertices &lower) {
    float lowerEdge = -10;
    for (size_t i = 0; i < size_t(datagen::teeth::kStripVertices); ++i)
      lowerEdge = std::max(lowerEdge, lower[i].y);
    return UpperEdge(upper) - lowerEdge;
  };
  const float neutral = gap(RegionOf(neutral_, 3), RegionOf(neutral_, 4));
  for (const char *name : {"Phoneme EE", "Phoneme D,S,T", "Phoneme CH"})
    EXPECT_LT(gap(posed_[name][1], posed_[name][2]), neutral - 0.015f) << name;
}

// The shapes as Mouth gives them on a closed head.
class ClosedMouths : public Visemes {};

// The quiet sounds at half amount and the jaw opened a quarter keep a closed
// head's upper edge behind the upper lip, and the quiet sounds the lower
// edge two pixels behind the lower lip: held closer, an edge
// crossed the rim on photos whose lips meet a little off the usual line and
// drew single dim pixels of crown along it. (The quarter-open jaw keeps its
// lower edge just behind the lip, where its turn brings it.)
TEST_F(ClosedMouths, SmallOpeningsKeepTheCrownsBehindTheLips) {
  struct Case {
    const char *name;
    float amount;
    float lowerCover;
  };
  std::vector<Case> cases = {{"Jaw open", 0.25f, 0.0f}};
  for (const char *quiet : kQuiet) cases.push_back({quiet, 0.5f, 0.025f});
  for (const Case &c : cases) {
    const ClosedMouth m = Mouth(c.name, c.amount);
    EXPECT_GT(UpperCover(m), 0.01f) << c.name;
    EXPECT_GT(LowerCover(m), c.lowerCover) << c.name;
  }
}

// EE on a closed head: the lips part into a real opening and the rows close
// into a bite behind it, so that at half amount the upper crowns already
// show a pixel or more below the upper lip and at full amount they fill the
// opening, their edge behind the lower lip. Brought down only as far as the
// lips parted, the edge stayed at the upper lip's rim, a broken line of
// crown pixels.
TEST_F(ClosedMouths, EeShowsABandOfCrowns) {
  const ClosedMouth full = Mouth("Phoneme EE", 1.0f), half = Mouth("Phoneme EE", 0.5f);
  EXPECT_GT(full.upperLip - full.lowerLip, 0.05f);
  EXPECT_LT(UpperCover(half), -0.015f);
  EXPECT_LT(full.upperEdge, full.lowerLip);
  EXPECT_GT(full.lowerEdge, full.upperEdge) << "the rows close into a bite";
}

// The width of a face's mouth, between its corners.
float MouthWidth(const Vertices &face, const std::array<int, 66> &map) {
  return face[map[VSK_FP_RIGHT_MOUTH_CORNER]].x - face[map[VSK_FP_LEFT_MOUTH_CORNER]].x;
}

// How high the mouth corners stand over the lower lip's inner middle.
float CornerRise(const Vertices &face, const std::array<int, 66> &map) {
  return 0.5f * (face[map[VSK_FP_LEFT_MOUTH_CORNER]].y + face[map[VSK_FP_RIGHT_MOUTH_CORNER]].y) -
         face[map[VSK_FP_LOWER_INNER_LIP]].y;
}

// The width of a region's vertices along x.
float Span(const Vertices &region) {
  const auto [low, high] =
      std::minmax_element(region.begin(), region.end(),
                          [](const TVector3f &a, const TVector3f &b) { return a.x < b.x; });
  return high->x - low->x;
}

// The round sounds narrow the mouth, W clearly the most, then U, then O,
// and CH clearly more than R; the spread ones widen it.
TEST_F(Visemes, RoundAndSpreadSoundsChangeTheWidth) {
  const auto width = [&](const std::string &name) { return MouthWidth(posed_[name][0], map_); };
  const float neutral = MouthWidth(RegionOf(neutral_, 0), map_);
  for (const char *round : {"Phoneme O", "Phoneme U", "Phoneme W", "Phoneme CH", "Phoneme R"})
    EXPECT_LT(width(round), 0.95f * neutral) << round;
  // Each narrower than the next by a step a viewer sees.
  const std::pair<const char *, const char *> steps[] = {
      {"Phoneme W", "Phoneme U"}, {"Phoneme U", "Phoneme O"}, {"Phoneme CH", "Phoneme R"}};
  for (auto [narrower, wider] : steps)
    EXPECT_LT(width(narrower), width(wider) - 0.08f * neutral) << narrower << " and " << wider;
  for (const char *spread : {"Phoneme EE", "Phoneme EH"})
    EXPECT_GT(width(spread), 1.04f * neutral) << spread;
  EXPECT_GT(width("Phoneme EE"), width("Phoneme EH"));
}

// The quiet sounds (a relaxed mouth) bring the corners in: on a photo that
// grins they would otherwise keep its grin. On the closed head a little; on
// the open head (as a face fitted to a photo that grins with its teeth holds
// it) the mouth narrows clearly and its corners come down with the lower lip
// the jaw drops, standing over its middle no higher than at rest. Rounded a
// little, as they were, the corners stayed up while the lip dropped, and the
// grin only deepened.
TEST_F(Visemes, QuietSoundsTakeTheGrinOffTheCorners) {
  struct Case {
    TModelHandle head;
    const char *which;
    float narrowed;    // the most share of the width at rest the mouth keeps
    bool cornersDrop;  // the corners stand no higher over the lip's middle
  };
  const Case cases[] = {{neutral_, "closed", 0.97f, false}, {open_, "open", 0.85f, true}};
  for (const Case &c : cases) {
    const Vertices before = RegionOf(c.head, 0);
    for (const char *quiet : kQuiet) {
      const Vertices face = PoseOf(c.head, quiet)[0];
      EXPECT_LT(MouthWidth(face, map_), c.narrowed * MouthWidth(before, map_))
          << c.which << " head, " << quiet;
      if (c.cornersDrop) {
        EXPECT_LT(CornerRise(face, map_), CornerRise(before, map_))
            << c.which << " head, " << quiet;
      }
    }
  }
}

// The spread sounds widen the rows of teeth with the mouth, by at least
// half as large a share, and EE spreads the mouth by more than 30 percent,
// so that at half amount it already reads wider than a photo's grin. With
// the rows kept at their width, the spread mouth of a photo that grins
// opened dark wedges of the mouth's inside beside them.
TEST_F(Visemes, SpreadSoundsWidenTheRowsWithTheMouth) {
  const float mouth = MouthWidth(RegionOf(neutral_, 0), map_);
  const float rows = Span(RegionOf(neutral_, 3));
  for (const char *spread : {"Phoneme EE", "Phoneme EH", "Phoneme I"}) {
    const float mouthGrowth = MouthWidth(posed_[spread][0], map_) / mouth - 1.0f;
    const float rowsGrowth = Span(posed_[spread][1]) / rows - 1.0f;
    EXPECT_GT(rowsGrowth, 0.5f * mouthGrowth) << spread;
  }
  EXPECT_GT(MouthWidth(posed_["Phoneme EE"][0], map_), 1.3f * mouth);
}

// The round sounds gather the lips evenly and part them into a ring. The
// middle of the lips narrows no more than the whole mouth: squeezed most in
// the middle, the upper lip's bow would sharpen into a peak. Each rim moves
// off the lip line most in the middle: a lower rim whose middle stayed
// above its sides would stand up in the opening as a crack.
TEST_F(Visemes, RoundSoundsGatherEvenlyAndOpenIntoARing) {
  const Vertices &before = RegionOf(neutral_, 0);
  const auto moved = [&](const std::string &name, int point) {
    return At(name, point).y - before[map_[point]].y;
  };
  const auto narrowing = [&](const std::string &name, int left, int right) {
    return (At(name, right).x - At(name, left).x) / (before[map_[right]].x - before[map_[left]].x);
  };
  for (const char *round : {"Phoneme O", "Phoneme U", "Phoneme W", "Phoneme CH", "Phoneme R"}) {
    const float mouth = narrowing(round, VSK_FP_LEFT_MOUTH_CORNER, VSK_FP_RIGHT_MOUTH_CORNER);
    EXPECT_GT(narrowing(round, VSK_FP_LEFT_UPPER_INNER_LIP, VSK_FP_RIGHT_UPPER_INNER_LIP),
              mouth - 0.01f)
        << round;
    EXPECT_GT(narrowing(round, VSK_FP_LEFT_LOWER_INNER_LIP, VSK_FP_RIGHT_LOWER_INNER_LIP),
              mouth - 0.01f)
        << round;
    for (const int side : {VSK_FP_LEFT_UPPER_INNER_LIP, VSK_FP_RIGHT_UPPER_INNER_LIP})
      EXPECT_GT(moved(round, VSK_FP_UPPER_INNER_LIP), moved(round, side)) << round;
    for (const int side : {VSK_FP_LEFT_LOWER_INNER_LIP, VSK_FP_RIGHT_LOWER_INNER_LIP})
      EXPECT_LT(moved(round, VSK_FP_LOWER_INNER_LIP), moved(round, side) + 0.005f) << round;
  }
}

// The tightest round sounds on the open head (as a face fitted to a photo
// that grins with its teeth holds it, the lower lip's middle well below the
// corners): the lower lip's middle narrows clearly less than the mouth, and
// the corners come down with the lower lip as it drops, standing over its
// middle hardly higher than at rest, so that the opening rounds at the
// bottom instead of running into a V.
TEST_F(Visemes, TightRoundingRoundsTheOpeningOfAGrin) {
  const Vertices before = RegionOf(open_, 0);
  const auto at = [&](const Vertices &face, int point) { return face[map_[point]]; };
  const auto span = [&](const Vertices &face, int left, int right) {
    return at(face, right).x - at(face, left).x;
  };
  const auto rise = [&](const Vertices &face) { return CornerRise(face, map_); };
  for (const char *round : {"Phoneme U", "Phoneme W"}) {
    const Vertices face = PoseOf(open_, round)[0];
    const float mouth = span(face, VSK_FP_LEFT_MOUTH_CORNER, VSK_FP_RIGHT_MOUTH_CORNER) /
                        span(before, VSK_FP_LEFT_MOUTH_CORNER, VSK_FP_RIGHT_MOUTH_CORNER);
    const float lower = span(face, VSK_FP_LEFT_LOWER_INNER_LIP, VSK_FP_RIGHT_LOWER_INNER_LIP) /
                        span(before, VSK_FP_LEFT_LOWER_INNER_LIP, VSK_FP_RIGHT_LOWER_INNER_LIP);
    EXPECT_GT(lower, mouth + 0.05f) << round;
    EXPECT_LT(rise(face), rise(before) + 0.03f) << round;
  }
}

// U and W on the open head: the slit's ends (where the rims meet) stand
// over the lower rim's middle by less than 0.65 of the opening's half width
// there, so that the bottom of the opening rounds. Gathered from the high
// ends of a grin, the lower rim ran from them nearly straight down to its
// middle, and the opening came to a point at the bottom.
TEST_F(Visemes, TightRoundingKeepsTheSlitsEndsLow) {
  const std::vector<int> number = datagen::NumberFace().number;
  const auto rim = [&](int k) {
    return number[datagen::grid::NaturalIndex(datagen::grid::kLowerLipRow, k)];
  };
  const int middle = rim(0);
  for (const char *round : {"Phoneme U", "Phoneme W"}) {
    const Vertices face = PoseOf(open_, round)[0];
    for (const int end :
         {rim(-datagen::grid::kSlitHalfWidth), rim(datagen::grid::kSlitHalfWidth)}) {
      const float height = face[end].y - face[middle].y;
      EXPECT_LT(height, 0.65f * std::abs(face[end].x - face[middle].x)) << round << ", end " << end;
    }
  }
}

// The spread sounds move the mouth corners out along the cheek, not off it:
// a corner moved straight sideways stands in front of the face (EE's by
// about 0.05 units), and a turned head shows the far one as a spike past
// its outline.
TEST_F(Visemes, SpreadCornersStayOnTheFace) {
  for (const char *spread : {"Phoneme EE", "Phoneme EH", "Phoneme I"}) {
    for (int corner : {VSK_FP_LEFT_MOUTH_CORNER, VSK_FP_RIGHT_MOUTH_CORNER}) {
      const TVector3f at = At(spread, corner);
      EXPECT_LT(std::abs(datagen::HeadDistance({at.x, at.y, at.z})), 0.015)
          << spread << ", corner " << corner;
    }
  }
}

// Any two visemes that should differ move some vertex of the mouth region
// (lips, chin, teeth and tongue) at least 0.03 units (about 1.5 mm) apart.
TEST_F(Visemes, EachPairThatShouldDifferDiffers) {
  const Vertices &before = RegionOf(neutral_, 0);
  const TVector3f mouth = before[map_[VSK_FP_UPPER_INNER_LIP]];
  const auto apart = [&](const std::string &a, const std::string &b) {
    float most = 0;
    for (int r = 0; r < 3; ++r) {
      const Vertices &va = posed_[a][r], &vb = posed_[b][r];
      for (size_t i = 0; i < va.size(); ++i) {
        if (r == 0 && std::hypot(before[i].x - mouth.x, before[i].y - mouth.y) > 0.8f) continue;
        most = std::max(most, std::sqrt((va[i].x - vb[i].x) * (va[i].x - vb[i].x) +
                                        (va[i].y - vb[i].y) * (va[i].y - vb[i].y) +
                                        (va[i].z - vb[i].z) * (va[i].z - vb[i].z)));
      }
    }
    return most;
  };
  for (size_t i = 0; i < std::size(kVisemes); ++i) {
    for (size_t j = i + 1; j < std::size(kVisemes); ++j) {
      if (MayShare(kVisemes[i], kVisemes[j])) continue;
      EXPECT_GT(apart(kVisemes[i], kVisemes[j]), 0.03f) << kVisemes[i] << " and " << kVisemes[j];
    }
  }
}

// A spread slides the skin out along the face. Where the face turns aside,
// as it does under the lip's corners, a move across it sank the skin a third
// of a unit into the head, and the mouth's inside, hung on the ring there,
// came out in front of it as dark patches under the corners of EE, the
// widest spread (its jaw hardly opens, so what sinks is the spread's doing).
TEST_F(Visemes, SpreadKeepsTheSkinOnTheFace) {
  const Vertices &before = RegionOf(neutral_, 0), &after = posed_["Phoneme EE"][0];
  float deepest = 0;
  for (size_t i = 0; i < before.size(); ++i) deepest = std::min(deepest, after[i].z - before[i].z);
  EXPECT_GT(deepest, -0.28f);
}

}  // namespace
}  // namespace datatest
