// The definitions of the data folder acting on the generic head through the
// head-model library, each at full amount: what the anatomy says each must
// do, that nothing moves far from its region, and a contact sheet of the
// head under every definition (build/data-preview/muscles-contact-sheet.png).
//
// "Left" in a name is the image's left: model x < 0, where the generic head
// has its VSK_FP_LEFT_* points and which a frontal rendering shows on the
// left half.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include <visagekit/feature_points.h>

#include "contact_sheet.h"
#include "eye_regions.h"
#include "face_depth.h"
#include "generated_definitions.h"
#include "vertex_roles.h"

namespace datatest {
namespace {

constexpr int kRender = 512;
// A vertex moved by more than this (model units, about 0.3 mm) has moved.
constexpr float kMoved = 0.005f;

float Dist(TVector3f a, TVector3f b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// The head before and after one definition.
struct Motion {
  std::array<int, 66> map;                // feature point -> face vertex
  std::array<Vertices, 3> before, after;  // face and both eyeballs
  TVector3f Moved(int point) const {
    const TVector3f a = before[0][map[point]], b = after[0][map[point]];
    return {b.x - a.x, b.y - a.y, b.z - a.z};
  }
  // The eye centre of eye region 1 or 2: the pupil.
  int Pupil() const { return map[VSK_FP_LEFT_EYE_CENTRE]; }
  float PupilMovedX(int region) const {
    return after[region][Pupil()].x - before[region][Pupil()].x;
  }
  float Gap(const Vertices &v) const {
    return v[map[VSK_FP_UPPER_INNER_LIP]].y - v[map[VSK_FP_LOWER_INNER_LIP]].y;
  }
  float Width(const Vertices &v) const {
    return v[map[VSK_FP_RIGHT_MOUTH_CORNER]].x - v[map[VSK_FP_LEFT_MOUTH_CORNER]].x;
  }
  // A left muscle that moves the lower lip up or down moves the lip's middle
  // part of the way with its side and the right side less again: the lip
  // bends across the midline instead of stepping there.
  void ExpectLowerLipBendsAcrossTheMiddle() const {
    const float left = Moved(VSK_FP_LEFT_LOWER_INNER_LIP).y;
    const float middle = Moved(VSK_FP_LOWER_INNER_LIP).y;
    const float right = Moved(VSK_FP_RIGHT_LOWER_INNER_LIP).y;
    EXPECT_GT(middle / left, 0.3f) << "the lip's middle follows its left side";
    EXPECT_LT(right / middle, 0.8f) << "and its right side follows less";
  }
  // The lowest height, across the eye, of eye `region`'s opening between
  // its lid margins (upper minus lower, along the eye's up): negative once
  // the lids meet.
  float LidGap(const Vertices &eye) const;
  // How far the upper and the lower lid margin of eye `region` moved up, at
  // the eye's middle.
  float UpperMarginRise(int region) const;
  float LowerMarginRise(int region) const;
};

namespace eye = datagen::eye;

// The vertex of an eye sheet's part in column c, row k from its margin (the
// opening's rows from its lower margin), as the sheets are laid out: the
// lower lid's rows from its outline up, the opening's, the upper lid's.
int SheetVertex(eye::Part part, int k, int c) {
  const int row = part == eye::kLowerLid  ? eye::kLowerLidRows - 1 - k
                  : part == eye::kOpening ? eye::kLowerLidRows + k
                                          : eye::kLowerLidRows + eye::kOpeningRows + k;
  return row * eye::kColumns + c;
}

// Height of p along the eye's up direction (across the line of its corners).
float Across(const Vertices &eye, TVector3f p) {
  const TVector3f a = eye[eye::kOuterCorner], b = eye[eye::kInnerCorner];
  const float side = b.x > a.x ? 1.0f : -1.0f;  // the left eye's inner corner lies toward +x
  const float ux = -(b.y - a.y) * side, uy = (b.x - a.x) * side, len = std::hypot(ux, uy);
  return ((p.x - a.x) * ux + (p.y - a.y) * uy) / len;
}

float Motion::LidGap(const Vertices &eye) const {
  float gap = INFINITY;
  for (int c = 2; c + 2 < eye::kColumns; ++c) {
    gap = std::min(gap, Across(eye, eye[SheetVertex(eye::kUpperLid, 0, c)]) -
                            Across(eye, eye[SheetVertex(eye::kLowerLid, 0, c)]));
  }
  return gap;
}

float Motion::UpperMarginRise(int region) const {
  const int v = SheetVertex(eye::kUpperLid, 0, eye::kColumns / 2);
  return after[region][v].y - before[region][v].y;
}

float Motion::LowerMarginRise(int region) const {
  const int v = SheetVertex(eye::kLowerLid, 0, eye::kColumns / 2);
  return after[region][v].y - before[region][v].y;
}

// A copy of `head` under one definition at `amount` (none for an empty
// name); the caller frees it.
TModelHandle PosedCopy(TModelHandle head, const LoadedDefinitions &defs, const std::string &name,
                       float amount) {
  TModelHandle m = -1;
  VSK_InitModel(&m, 0);
  VSK_CopyModel(head, m);
  if (!name.empty()) defs.ApplyOne(m, name, amount);
  return m;
}

class MuscleActions : public GeneratedDefinitions<MuscleActions> {
 protected:
  static void SetUpTestSuite() {
    if (!sculpt_test::LoadGeneratedDataFolder()) return;
    VSK_BeginRendering(kRender, kRender);
    LoadHeadAndDefinitions();
  }

  // A copy of the neutral head under one definition.
  static TModelHandle Posed(const std::string &name, float amount) {
    return PosedCopy(neutral_, *defs_, name, amount);
  }
  static Motion MotionOf(const std::string &name, float amount) {
    const TModelHandle m = Posed(name, amount);
    Motion motion{map_, {}, {}};
    for (int r = 0; r < 3; ++r)
      motion.before[r] = RegionOf(neutral_, r), motion.after[r] = RegionOf(m, r);
    VSK_FreeModel(m);
    return motion;
  }
};

// A fitted face, unlike the generic head, may part its lips by the corners
// (a smile with the teeth) or lie turned, the skin above the mouth moved
// sideways against the mouth. The neutral head reshaped so, by grid cell.
class ReshapedHead {
 public:
  ReshapedHead(TModelHandle neutral, const std::function<void(datagen::GridCell, TVector3f &)> &f)
      : face_(RegionOf(neutral, SCULPT_REGION_FACE)) {
    EXPECT_EQ(cells_.size(), face_.size()) << "a grid cell for every face vertex";
    cells_.resize(face_.size());
    for (size_t i = 0; i < face_.size(); ++i) {
      f(cells_[i], face_[i]);
      at_[{cells_[i].row, cells_[i].k}] = int(i);
    }
    VSK_InitModel(&model_, 0);
    VSK_CopyModel(neutral, model_);
    VSK_SetModelRegionVertices(model_, SCULPT_REGION_FACE, face_.data());
  }
  ReshapedHead(const ReshapedHead &) = delete;
  ReshapedHead &operator=(const ReshapedHead &) = delete;
  ~ReshapedHead() { VSK_FreeModel(model_); }
  datagen::GridCell Cell(size_t vertex) const { return cells_[vertex]; }
  // Every face vertex's move under one definition at full amount.
  std::vector<TVector3f> Moves(const LoadedDefinitions &defs, const std::string &name) const {
    const TModelHandle m = PosedCopy(model_, defs, name, 1);
    const Vertices after = RegionOf(m, SCULPT_REGION_FACE);
    VSK_FreeModel(m);
    std::vector<TVector3f> moved(after.size());
    for (size_t i = 0; i < after.size(); ++i)
      moved[i] = {after[i].x - face_[i].x, after[i].y - face_[i].y, after[i].z - face_[i].z};
    return moved;
  }
  // The move of cell (row, k) among a definition's Moves.
  TVector3f At(const std::vector<TVector3f> &moves, int row, int k) const {
    return moves[at_.at({row, k})];
  }

 private:
  Vertices face_;
  std::vector<datagen::GridCell> cells_ = datagen::CellsByNumber(datagen::NumberFace());
  std::map<std::pair<int, int>, int> at_;
  TModelHandle model_ = -1;
};

// How far a smile parts the lips by the middle (model units).
constexpr double kSmileGap = 0.12;

// Lowers a vertex of the lower lip's cell c as the lips of a smile part:
// kSmileGap below the upper lip out to a column or two short of the corners,
// the rows further down less; the upper lip and the face above stay.
void PartLips(datagen::GridCell c, TVector3f &v) {
  namespace grid = datagen::grid;
  if (c.row < grid::kLowerLipRow) return;
  const double gap = kSmileGap * datagen::SmoothStep(grid::kSlitHalfWidth + 0.5,
                                                     grid::kSlitHalfWidth - 1.5, std::abs(c.k));
  v.y -= float(gap * datagen::SmoothStep(grid::kLowerLipRow + 4, grid::kLowerLipRow, c.row));
}

struct Action {
  const char *name;
  float amount;
  std::function<void(const Motion &)> check;
};

const Action kActions[] = {
    {"Zygomatic maj L", 1,
     [](const Motion &m) {
       const TVector3f c = m.Moved(VSK_FP_LEFT_MOUTH_CORNER),
                       other = m.Moved(VSK_FP_RIGHT_MOUTH_CORNER);
       EXPECT_GT(c.y, 0.05f) << "the left corner rises";
       EXPECT_LT(c.x, -0.02f) << "and moves out, away from the midline";
       EXPECT_LT(std::hypot(other.x, other.y), 1e-4f) << "the right corner stays";
     }},
    {"Jaw open", 1,
     [](const Motion &m) {
       EXPECT_LT(m.Moved(VSK_FP_CHIN).y, -0.1f);
       EXPECT_GT(m.Gap(m.after[0]) - m.Gap(m.before[0]), 0.1f) << "the lips part";
     }},
    {"Eyelid L", 1,
     [](const Motion &m) {
       EXPECT_LT(m.UpperMarginRise(1), -0.1f) << "the upper lid comes down";
       EXPECT_GT(m.LidGap(m.before[1]), 0.02f) << "the eye was open";
       EXPECT_LT(m.LidGap(m.after[1]), 0.0f) << "the lids meet over the left eye";
       EXPECT_EQ(m.LidGap(m.after[2]), m.LidGap(m.before[2])) << "the right eye stays open";
     }},
    {"Frontalis L", 1,
     [](const Motion &m) {
       const float rise = m.Moved(VSK_FP_LEFT_BROW_4).y;
       EXPECT_GT(rise, 0.05f);
       EXPECT_EQ(m.Moved(VSK_FP_RIGHT_BROW_4).y, 0.0f);
       // The inner half of the brow rises whole, its inner end with it: a
       // brow lifted at one point kinks into a peak.
       EXPECT_GT(m.Moved(VSK_FP_LEFT_BROW_INNER).y, 0.6f * rise) << "the inner end";
       EXPECT_GT(m.Moved(VSK_FP_LEFT_BROW_MIDDLE).y, 0.6f * rise) << "the middle";
     }},
    {"Frontalis LL", 1, [](const Motion &m) { EXPECT_GT(m.Moved(VSK_FP_LEFT_BROW_2).y, 0.05f); }},
    {"Frontalis RR", 1,
     [](const Motion &m) {
       EXPECT_GT(m.Moved(VSK_FP_RIGHT_BROW_2).y, 0.05f);
       EXPECT_EQ(m.Moved(VSK_FP_LEFT_BROW_2).y, 0.0f);
     }},
    {"Corrugator L", 1,
     [](const Motion &m) {
       const TVector3f b = m.Moved(VSK_FP_LEFT_BROW_4);
       // Far enough in and down that the brow slants toward the nose: a
       // brow that only slid in by less hardly read as a frown on a photo.
       EXPECT_GT(b.x, 0.2f) << "inward, toward the midline";
       EXPECT_LT(b.y, -0.09f) << "and down";
       // The brow's inner end goes in with it, far more than down: pulled
       // down toward a point below it, the end bent into a hook under the
       // fold between the brows.
       const TVector3f end = m.Moved(VSK_FP_LEFT_BROW_INNER);
       EXPECT_GT(end.x, 0.5f * b.x) << "the inner end comes in";
       EXPECT_GT(end.x, 1.5f * std::fabs(end.y)) << "more in than down";
     }},
    {"Gaze LR", 1,
     [](const Motion &m) {
       EXPECT_GT(m.PupilMovedX(1), 0.05f);
       EXPECT_GT(m.PupilMovedX(2), 0.05f);
     }},
    {"Gaze LR", -1,
     [](const Motion &m) {
       EXPECT_LT(m.PupilMovedX(1), -0.05f);
       EXPECT_LT(m.PupilMovedX(2), -0.05f);
     }},
    {"Gaze LR Left", 1,
     [](const Motion &m) {
       EXPECT_GT(m.PupilMovedX(1), 0.05f);
       EXPECT_EQ(m.PupilMovedX(2), 0.0f);
     }},
    {"Phoneme O", 1,
     [](const Motion &m) {
       EXPECT_LT(m.Width(m.after[0]), 0.9f * m.Width(m.before[0])) << "the corners come in";
       EXPECT_GT(m.Gap(m.after[0]) - m.Gap(m.before[0]), 0.05f) << "the lips open";
     }},
    {"Phoneme EE", 1,
     [](const Motion &m) { EXPECT_GT(m.Width(m.after[0]), 1.05f * m.Width(m.before[0])); }},
    {"Levator a.oris L", 1,
     [](const Motion &m) { EXPECT_GT(m.Moved(VSK_FP_LEFT_MOUTH_CORNER).y, 0.03f); }},
    {"Depressor a.oris L", 1,
     [](const Motion &m) { EXPECT_LT(m.Moved(VSK_FP_LEFT_MOUTH_CORNER).y, -0.03f); }},
    {"Risorius L", 1,
     [](const Motion &m) {
       const TVector3f c = m.Moved(VSK_FP_LEFT_MOUTH_CORNER);
       EXPECT_LT(c.x, -0.03f) << "the corner goes out";
       EXPECT_LT(std::fabs(c.y), std::fabs(c.x)) << "more than up or down";
     }},
    {"Depressor lab inf L", 1,
     [](const Motion &m) {
       EXPECT_LT(m.Moved(VSK_FP_LEFT_LOWER_INNER_LIP).y, -0.05f)
           << "the lower lip's edge comes down";
       EXPECT_LT(m.Moved(VSK_FP_LEFT_LOWER_LIP).y, -0.05f);
       EXPECT_EQ(m.Moved(VSK_FP_LEFT_UPPER_INNER_LIP).y, 0.0f) << "the upper lip stays";
       // A corner pulled down with the lip would part the lips past the
       // teeth's end, and a turned head would show the mouth's inside there.
       EXPECT_GT(m.Moved(VSK_FP_LEFT_MOUTH_CORNER).y, 0.3f * m.Moved(VSK_FP_LEFT_LOWER_INNER_LIP).y)
           << "the corner comes down far less than the lip";
       m.ExpectLowerLipBendsAcrossTheMiddle();
     }},
    {"Levator lab sup a.n L", 1,
     [](const Motion &m) {
       EXPECT_GT(m.Moved(VSK_FP_LEFT_NOSE_WING).y, 0.03f);
       EXPECT_GT(m.Moved(VSK_FP_LEFT_UPPER_LIP_PEAK).y, 0.01f);
     }},
    {"Levator lab sup L", 1,
     [](const Motion &m) {
       EXPECT_GT(m.Moved(VSK_FP_LEFT_UPPER_INNER_LIP).y, 0.06f)
           << "the upper lip's edge rises off the teeth";
       EXPECT_EQ(m.Moved(VSK_FP_LEFT_LOWER_INNER_LIP).y, 0.0f) << "the lower lip stays";
       EXPECT_LT(std::hypot(m.Moved(VSK_FP_RIGHT_UPPER_INNER_LIP).x,
                            m.Moved(VSK_FP_RIGHT_UPPER_INNER_LIP).y),
                 1e-4f);
     }},
    {"Zygomatic min L", 1,
     [](const Motion &m) {
       EXPECT_GT(m.Moved(VSK_FP_LEFT_UPPER_INNER_LIP).y, 0.02f) << "the outer upper lip rises";
       EXPECT_EQ(m.Moved(VSK_FP_LEFT_LOWER_LIP).y, 0.0f)
           << "the lower lip stays, but for its rim (see LipLiftShutsTheSlit)";
     }},
    {"Mentalis L", 1,
     [](const Motion &m) {
       const TVector3f lip = m.Moved(VSK_FP_LEFT_LOWER_INNER_LIP);
       EXPECT_GT(m.Moved(VSK_FP_LEFT_LOWER_LIP).y, 0.005f) << "the lower lip is pushed up";
       EXPECT_LT(lip.y, 0.6f * m.Moved(VSK_FP_LEFT_LOWER_LIP).y)
           << "its top less than its body: it thickens rather than runs into the upper lip";
       EXPECT_LT(std::fabs(lip.x), 0.3f * lip.y) << "up, not in toward the middle";
       EXPECT_EQ(m.Moved(VSK_FP_LEFT_UPPER_INNER_LIP).y, 0.0f);
       m.ExpectLowerLipBendsAcrossTheMiddle();
     }},
    {"Depressor sc L", 1,
     [](const Motion &m) {
       EXPECT_LT(m.Moved(VSK_FP_LEFT_BROW_INNER).y, -0.08f);
       EXPECT_LT(m.Moved(VSK_FP_LEFT_BROW_4).y, -0.005f)
           << "the inner part of the brow, not a point";
     }},
    {"Procerus", 1,
     [](const Motion &m) {
       EXPECT_LT(m.Moved(VSK_FP_LEFT_BROW_INNER).y, -0.01f);
       EXPECT_NEAR(m.Moved(VSK_FP_LEFT_BROW_INNER).y, m.Moved(VSK_FP_RIGHT_BROW_INNER).y, 1e-3f)
           << "both sides alike";
     }},
    {"Platysma L", 1,
     [](const Motion &m) {
       const TVector3f lip = m.Moved(VSK_FP_LEFT_LOWER_LIP);
       EXPECT_LT(lip.y, -0.03f) << "the lower lip goes down";
       EXPECT_LT(lip.x, -0.01f) << "and out";
       EXPECT_LT(m.Moved(VSK_FP_LEFT_MOUTH_CORNER).y, -0.01f) << "the corner goes down";
     }},
    {"Orb oculi L", 1,
     [](const Motion &m) {
       EXPECT_GT(m.Moved(VSK_FP_LEFT_LOWER_LID).y, 0.01f) << "the skin below the eye rises";
       EXPECT_GT(m.LowerMarginRise(1), 0.05f) << "the lower lid rises over the eye";
       EXPECT_LT(m.LidGap(m.after[1]), 0.7f * m.LidGap(m.before[1])) << "the eye narrows";
       EXPECT_EQ(m.LowerMarginRise(2), 0.0f) << "the right eye stays";
     }},
    {"Levator palp", 1,
     [](const Motion &m) {
       // Clearly, over 2 mm: a lift of a pixel or two on a portrait hardly
       // shows.
       EXPECT_GT(m.UpperMarginRise(1), 0.035f);
       EXPECT_GT(m.UpperMarginRise(2), 0.035f);
       EXPECT_EQ(m.LowerMarginRise(1), 0.0f) << "the lower lids stay";
       // The lid's skin between its margin and its outline, which stays,
       // keeps over half its height: squeezed further, the photo's lashes
       // that reach up onto it break into ragged spikes.
       const int margin = SheetVertex(eye::kUpperLid, 0, eye::kColumns / 2),
                 outline = SheetVertex(eye::kUpperLid, eye::kUpperLidRows - 1, eye::kColumns / 2);
       for (int e : {1, 2}) {
         const auto lid = [&](const Vertices &v) {
           return Across(v, v[outline]) - Across(v, v[margin]);
         };
         EXPECT_GT(lid(m.after[e]), 0.5f * lid(m.before[e])) << "eye " << e;
         // The margin keeps its arch: an eighth of the eye from each corner
         // it rises over half as far as in the middle. (Eased in slowly from
         // the corners, the lift raised a narrow eye's lashes into a tent.)
         for (int c : {3, eye::kColumns - 4}) {
           const int v = SheetVertex(eye::kUpperLid, 0, c);
           EXPECT_GT(m.after[e][v].y - m.before[e][v].y, 0.5f * m.UpperMarginRise(e))
               << "eye " << e << " column " << c;
         }
       }
       // The eye's top row (the photo's lashes under the margin) rises
       // whole with the margin; the eye's middle stretches.
       const int top = SheetVertex(eye::kOpening, eye::kOpeningRows - 1, eye::kColumns / 2),
                 below = SheetVertex(eye::kOpening, eye::kOpeningRows - 2, eye::kColumns / 2);
       const auto height = [&](const Vertices &e) {
         return Across(e, e[top]) - Across(e, e[below]);
       };
       EXPECT_LT(height(m.after[1]), 1.2f * height(m.before[1])) << "the lashes stay narrow";
     }},
    {"Gaze UD", 1,
     [](const Motion &m) {
       for (int e : {1, 2}) {
         const float drop = m.before[e][m.Pupil()].y - m.after[e][m.Pupil()].y;
         EXPECT_GT(drop, 0.03f) << "down, eye " << e;
         // The upper lid follows part of the way, the lower one stays.
         EXPECT_LT(m.UpperMarginRise(e), -0.2f * drop) << "eye " << e;
         EXPECT_GT(m.UpperMarginRise(e), -0.5f * drop) << "eye " << e;
         EXPECT_EQ(m.LowerMarginRise(e), 0.0f) << "eye " << e;
       }
     }},
    {"Gaze UD", -1,
     [](const Motion &m) {
       for (int e : {1, 2}) {
         EXPECT_GT(m.after[e][m.Pupil()].y - m.before[e][m.Pupil()].y, 0.03f) << "up, eye " << e;
         EXPECT_EQ(m.UpperMarginRise(e), 0.0f) << "eye " << e;
       }
     }},
};

TEST_F(MuscleActions, DefinitionsDoWhatTheirAnatomySays) {
  for (const Action &a : kActions) {
    SCOPED_TRACE(std::string(a.name) + " at " + std::to_string(a.amount));
    a.check(MotionOf(a.name, a.amount));
  }
}

// The brow muscles move the brows and the skin near them only: nothing a
// third of a unit above the highest brow point moves (the hair of many faces
// starts there), and the upper lids stay.
TEST_F(MuscleActions, BrowMusclesLeaveTheUpperForeheadAndTheLidsStill) {
  const Vertices face = RegionOf(neutral_, 0);
  float browTop = -1e9f;
  for (const int p : {VSK_FP_LEFT_BROW_MIDDLE, VSK_FP_RIGHT_BROW_MIDDLE, VSK_FP_LEFT_BROW_2,
                      VSK_FP_RIGHT_BROW_4}) {
    browTop = std::max(browTop, face[map_[p]].y);
  }
  for (const char *name :
       {"Frontalis LL", "Frontalis L", "Frontalis R", "Frontalis RR", "Corrugator L",
        "Corrugator R", "Depressor sc L", "Depressor sc R", "Procerus"}) {
    SCOPED_TRACE(name);
    const Motion m = MotionOf(name, 1);
    for (size_t i = 0; i < face.size(); ++i) {
      if (face[i].y > browTop + 0.3f) {
        ASSERT_LE(Dist(m.after[0][i], face[i]), kMoved) << "vertex " << i;
      }
    }
    for (const int lid : {VSK_FP_LEFT_UPPER_LID_INNER, VSK_FP_LEFT_UPPER_LID_OUTER,
                          VSK_FP_RIGHT_UPPER_LID_INNER, VSK_FP_RIGHT_UPPER_LID_OUTER}) {
      const TVector3f moved = m.Moved(lid);
      EXPECT_LT(std::hypot(moved.x, moved.y), 0.01f) << "lid point " << lid;
    }
  }
}

// A frontalis lifts its brow whole: the row of skin under the brow, beside
// the brow point as well as under it (over the middle of the eye too),
// which holds the lower edge of a thick brow sitting low over the eye,
// follows the brow most of the way, so that the brow's hair is not
// stretched into a smear under the risen brow. Under the medial frontalis,
// over the middle of the eye, it follows three quarters of the way: at
// less, the lower edge of a brow that nearly meets the lid still stretched
// into a smear.
TEST_F(MuscleActions, FrontalisRaisesTheBrowWhole) {
  const Vertices face = RegionOf(neutral_, 0);
  struct Case {
    const char *name;
    int point;
    float share;  // of the brow point's rise the row under it follows, at least
  };
  for (const auto &[name, point, share] : {Case{"Frontalis LL", VSK_FP_LEFT_BROW_2, 0.55f},
                                           Case{"Frontalis L", VSK_FP_LEFT_BROW_4, 0.75f},
                                           Case{"Frontalis R", VSK_FP_RIGHT_BROW_4, 0.75f},
                                           Case{"Frontalis RR", VSK_FP_RIGHT_BROW_2, 0.55f}}) {
    SCOPED_TRACE(name);
    const Motion m = MotionOf(name, 1);
    const TVector3f brow = face[map_[point]];
    const float rise = m.Moved(point).y;
    int under = 0;
    for (size_t i = 0; i < face.size(); ++i) {
      const TVector3f v = face[i];
      if (std::fabs(v.x - brow.x) > 0.1f || v.z < 0 || v.y > brow.y - 0.06f || v.y < brow.y - 0.15f)
        continue;
      ++under;
      EXPECT_GT(m.after[0][i].y - v.y, share * rise) << "vertex " << i << " under the brow";
    }
    EXPECT_GT(under, 0);
  }
}

// Where a definition may move the face: a linear muscle within its reach of
// its (for the frontalis: lifted) fixed end and on its side; an eye morph
// near its eye (the gaze: the face hidden under the eye, see
// GazeTakesTheFaceUnderTheOpeningAlong); a mouth morph below the nose tip.
TEST_F(MuscleActions, NothingMovesFarFromItsRegion) {
  const Vertices face = RegionOf(neutral_, 0);
  TVector3f eyes[2];
  for (int e = 0; e < 2; ++e) {
    const Vertices ball = RegionOf(neutral_, 1 + e);
    eyes[e] = {0, 0, 0};
    for (const TVector3f &v : ball)
      eyes[e].x += v.x / ball.size(), eyes[e].y += v.y / ball.size(),
          eyes[e].z += v.z / ball.size();
  }
  const float noseTip = face[map_[VSK_FP_NOSE_TIP]].y;
  for (const MuscleDefinition &d : defs_->All()) {
    if (d.name == "Nose stop") continue;
    for (const float amount : {1.0f, -1.0f}) {
      if (amount < 0 && d.deformationNegative.empty()) continue;
      SCOPED_TRACE(d.name + " at " + std::to_string(amount));
      const Motion m = MotionOf(d.name, amount);
      // The phonemes "R" and "... L"-less names are not sided, nor "Gaze LR".
      // The muscles that move the lower lip near its middle bend its other
      // half a little, the two beside the midline furthest.
      const auto starts = [&](const char *prefix) { return d.name.rfind(prefix, 0) == 0; };
      const char last = (starts("Phoneme") || d.name == "Gaze LR") ? ' ' : d.name.back();
      const float across = starts("Mentalis")            ? 0.62f
                           : starts("Depressor lab inf") ? 0.47f
                           : starts("Platysma")          ? 0.27f
                                                         : 0.05f;
      float largest = 0;
      for (int e : {1, 2}) {
        for (size_t i = 0; i < m.before[e].size(); ++i)
          largest = std::max(largest, Dist(m.after[e][i], m.before[e][i]));
      }
      for (size_t i = 0; i < face.size(); ++i) {
        const float moved = Dist(m.after[0][i], face[i]);
        largest = std::max(largest, moved);
        if (moved <= kMoved) continue;
        const TVector3f v = face[i];
        if (last == 'L') {
          ASSERT_LT(v.x, across) << "vertex " << i;
        } else if (last == 'R') {
          ASSERT_GT(v.x, -across) << "vertex " << i;
        }
        if (d.IsLinear()) {
          TVector3f s = face[d.skeleton];
          const TVector3f k = face[d.skin];
          if (d.name.find("Frontalis") != std::string::npos) s.y += 0.25f;
          ASSERT_LE(Dist(v, s), (1 + d.outerArea) * Dist(k, s) + 0.01f) << "vertex " << i;
        } else if (d.name.find("Eyelid") != std::string::npos ||
                   d.name.find("Orb oculi") != std::string::npos ||
                   d.name.find("Gaze") != std::string::npos ||
                   d.name.find("Levator palp") != std::string::npos) {
          ASSERT_LT(std::min(Dist(v, eyes[0]), Dist(v, eyes[1])), 0.8f) << "vertex " << i;
        } else {
          ASSERT_LT(v.y, noseTip) << "vertex " << i;
        }
      }
      EXPECT_GT(largest, 0.02f) << "the definition hardly moves the face or the eyes";
    }
  }
}

// The alpha mask draws the face's outline with the skin, so a muscle that
// moved the skin at the jaw line would dent or bulge the drawn outline.
TEST_F(MuscleActions, LinearMusclesLeaveTheJawLineInPlace) {
  constexpr int kJawLine[] = {VSK_FP_LEFT_OUTLINE_5, VSK_FP_LEFT_JAW_1,  VSK_FP_LEFT_JAW_2,
                              VSK_FP_LEFT_JAW_3,     VSK_FP_CHIN,        VSK_FP_RIGHT_JAW_3,
                              VSK_FP_RIGHT_JAW_2,    VSK_FP_RIGHT_JAW_1, VSK_FP_RIGHT_OUTLINE_5};
  for (const MuscleDefinition &d : defs_->All()) {
    if (!d.IsLinear()) continue;
    const Motion m = MotionOf(d.name, 1);
    for (const int p : kJawLine) {
      const TVector3f moved = m.Moved(p);
      EXPECT_LT(std::hypot(moved.x, moved.y), 1e-3f) << d.name << " moves feature point " << p;
    }
  }
}

// The teeth stay where they are under a linear muscle, so a muscle that
// lifts the upper lip's side must not carry the slit between the lips up
// over the teeth, nor open it onto them: on its side the lower lip's rim
// rises further than the upper one's and shuts the slit behind the upper
// lip. Of the muscles above the mouth, the nose wing's lift is the one that
// moves the upper lip's side here; the corner's lift fades toward the lips'
// rims (the CornerLift tests check how it moves them).
TEST_F(MuscleActions, LipLiftShutsTheSlit) {
  for (const std::string muscle : {"Zygomatic maj", "Zygomatic min", "Levator lab sup a.n"}) {
    for (const bool left : {true, false}) {
      const std::string name = muscle + (left ? " L" : " R");
      const Motion m = MotionOf(name, 1);
      const float upper =
          m.Moved(left ? VSK_FP_LEFT_UPPER_INNER_LIP : VSK_FP_RIGHT_UPPER_INNER_LIP).y;
      const float lower =
          m.Moved(left ? VSK_FP_LEFT_LOWER_INNER_LIP : VSK_FP_RIGHT_LOWER_INNER_LIP).y;
      EXPECT_GT(upper, 0.005f) << name << " lifts the lips";
      EXPECT_GT(lower - upper, 0.25f * upper) << name << " shuts the slit";
    }
  }
}

// The lips of a smile part out to a column or two short of the corners,
// the lower one kSmileGap below the upper one, and the teeth fill the
// opening only so far. A muscle that lifts the corner must lift the lower
// rim there at least as far as the upper one: an upper rim lifted further
// carried the slit up off the teeth and showed a dark wedge of the mouth's
// inside by the corner.
TEST_F(MuscleActions, CornerLiftKeepsAPartedSlitOnTheTeeth) {
  namespace grid = datagen::grid;
  const ReshapedHead smile(neutral_, PartLips);
  for (const int side : {-1, 1}) {
    const std::string name = side < 0 ? "Levator a.oris L" : "Levator a.oris R";
    const std::vector<TVector3f> moves = smile.Moves(*defs_, name);
    for (int k = grid::kSlitHalfWidth - 3; k <= grid::kSlitHalfWidth; ++k) {
      const float upper = smile.At(moves, grid::kUpperLipRow, side * k).y;
      const float lower = smile.At(moves, grid::kLowerLipRow, side * k).y;
      EXPECT_GE(lower, upper - 0.005f) << name << ", column " << side * k;
    }
  }
}

// On a fitted face the mouth may lie sideways from the skin above it and,
// in a smile, be wider than the generic one, its lips parted (here the
// mouth 30 % wider and 0.15 to the right, the lips kSmileGap apart); the
// muscle that lifts a corner must then still move the lips about alike on
// both sides, or a turned smile lifts one corner and leaves the other.
TEST_F(MuscleActions, CornerLiftActsAlikeOnATurnedSmile) {
  namespace grid = datagen::grid;
  const float lipLine = RegionOf(neutral_, SCULPT_REGION_FACE)[map_[VSK_FP_LEFT_MOUTH_CORNER]].y;
  const ReshapedHead smile(neutral_, [&](datagen::GridCell c, TVector3f &v) {
    PartLips(c, v);
    v.x += float((0.3 * v.x + 0.15) * datagen::SmoothStep(lipLine + 0.3, lipLine + 0.05, v.y));
  });
  const auto onLips = [&](const std::string &name) {
    double sum = 0;
    const std::vector<TVector3f> moved = smile.Moves(*defs_, name);
    for (size_t i = 0; i < moved.size(); ++i) {
      const datagen::GridCell c = smile.Cell(i);
      if (c.row >= grid::kUpperLipRow - 4 && c.row <= grid::kLowerLipRow + 4 &&
          std::abs(c.k) <= grid::kMouthHalfWidth + 3)
        sum += std::hypot(moved[i].x, moved[i].y);
    }
    return sum;
  };
  const double ratio = onLips("Levator a.oris L") / onLips("Levator a.oris R");
  EXPECT_GT(ratio, 0.85);
  EXPECT_LT(ratio, 1.15);
}

// The nose wing stands well in front of the cheek at its edge: the muscle
// that lifts it must lift both alike, or the wing folds over the cheek and
// the renderer draws the nostril's edge where the two surfaces cross, in
// pixel steps. Every two vertices beside the wing that lie within 0.04 of
// each other seen from the front but 0.15 or more apart in depth rise by
// nearly the same amount.
TEST_F(MuscleActions, NoseWingRisesWithTheCheekBehindIt) {
  const Vertices face = RegionOf(neutral_, 0);
  for (const auto &[name, side] :
       {std::pair{"Levator lab sup a.n L", -1.0f}, std::pair{"Levator lab sup a.n R", 1.0f}}) {
    SCOPED_TRACE(name);
    const Motion m = MotionOf(name, 1);
    std::vector<size_t> near;
    for (size_t i = 0; i < face.size(); ++i) {
      const float x = side * face[i].x;
      if (x > 0.08f && x < 0.35f && face[i].y > -0.45f && face[i].y < -0.25f && face[i].z > 0)
        near.push_back(i);
    }
    int pairs = 0;
    for (const size_t i : near) {
      for (const size_t j : near) {
        if (std::hypot(face[i].x - face[j].x, face[i].y - face[j].y) > 0.04f ||
            face[i].z - face[j].z < 0.15f)
          continue;
        ++pairs;
        const float front = m.after[0][i].y - face[i].y, back = m.after[0][j].y - face[j].y;
        EXPECT_NEAR(front, back, 0.25f * std::max(front, back))
            << "vertex " << i << " in front of vertex " << j;
      }
    }
    EXPECT_GT(pairs, 0);
  }
}

// How far inside the polygon (x, y) the point lies; negative outside.
float InsideBy(const std::vector<TVector3f> &polygon, TVector3f p) {
  bool inside = false;
  float nearest = INFINITY;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const TVector3f a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return inside ? nearest : -nearest;
}

// The renderer shows the mouth socket wherever the lips part, and the socket
// hangs on the face as it was before the linear muscles (they move the face
// alone): a muscle at full amount must keep the inner lips and the corners
// inside the socket's outline seen from the front, on every base head, or
// the background shows between the lips.
TEST_F(MuscleActions, LipMusclesKeepTheOpeningInsideTheSocket) {
  constexpr int kOpening[] = {VSK_FP_LEFT_MOUTH_CORNER,  VSK_FP_LEFT_UPPER_INNER_LIP,
                              VSK_FP_UPPER_INNER_LIP,    VSK_FP_RIGHT_UPPER_INNER_LIP,
                              VSK_FP_RIGHT_MOUTH_CORNER, VSK_FP_RIGHT_LOWER_INNER_LIP,
                              VSK_FP_LOWER_INNER_LIP,    VSK_FP_LEFT_LOWER_INNER_LIP};
  constexpr float kMargin = 0.02f;
  for (int e = 0; e < 4; ++e) {
    const TModelHandle base = sculpt_test::MakeBaseHeadModel(e, true);
    const Vertices fan = RegionOf(base, SCULPT_REGION_SOCKET);
    const Vertices rim(fan.begin() + 1, fan.end());
    for (const MuscleDefinition &d : defs_->All()) {
      if (!d.IsLinear()) continue;
      const TModelHandle m = PosedCopy(base, *defs_, d.name, 1);
      const Vertices face = RegionOf(m, SCULPT_REGION_FACE);
      VSK_FreeModel(m);
      for (const int p : kOpening) {
        EXPECT_GT(InsideBy(rim, face[map_[p]]), kMargin)
            << d.name << " on base head " << e << ", point " << p;
      }
    }
    VSK_FreeModel(base);
  }
}

// The head under every definition at full amount, in record order, after
// the neutral head; a frontal rendering each, with a grid texture that
// shows how the skin moves.
TEST_F(MuscleActions, ContactSheetShowsEveryDefinition) {
  constexpr int kTexture = 256, kSheet = 768;
  std::vector<uint8_t> grid(kTexture * kTexture * 4);
  for (int y = 0; y < kTexture; ++y) {
    for (int x = 0; x < kTexture; ++x) {
      const bool line = x % 5 == 0 || y % 5 == 0;
      uint8_t *p = &grid[(size_t(y) * kTexture + x) * 4];
      p[0] = line ? 150 : 226, p[1] = line ? 100 : 186, p[2] = line ? 80 : 160, p[3] = 255;
    }
  }
  VSK_IMAGEHANDLE texture = VSK_NO_IMAGE, picture = VSK_NO_IMAGE;
  VSK_LoadImageFromBuffer(&texture, grid.data(), kTexture, kTexture, kTexture * 4, VSK_MODE_RGBA32);
  VSK_CreateEmptyImage(&picture);
  VSK_BeginRendering(kSheet, kSheet);
  std::vector<std::vector<uint8_t>> renders;
  std::vector<int> labels{-1};
  std::vector<std::string> names{""};
  for (size_t i = 0; i < defs_->All().size(); ++i)
    labels.push_back(int(i)), names.push_back(defs_->All()[i].name);
  for (const std::string &name : names) {
    const TModelHandle m = Posed(name, 1);
    VSK_SetModelTexture(m, texture);
    ASSERT_EQ(VSK_RenderModelToImage(m, picture), SCULPT_OK) << name;
    std::vector<uint8_t> rgba(size_t(kSheet) * kSheet * 4);
    VSK_SaveImageToBuffer(picture, rgba.data(), VSK_MODE_RGBA32);
    renders.push_back(std::move(rgba));
    VSK_FreeModel(m);
  }
  VSK_BeginRendering(kRender, kRender);
  VSK_FreeImage(texture);
  VSK_FreeImage(picture);
  // Every definition but the stop changes the picture.
  for (size_t k = 1; k < renders.size(); ++k) {
    if (names[k] == "Nose stop") {
      EXPECT_EQ(renders[k], renders[0]);
    } else {
      EXPECT_NE(renders[k], renders[0]) << names[k];
    }
  }
  const std::filesystem::path folder =
      std::filesystem::path(MASQUER_DATA_DIR).parent_path() / "data-preview";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WriteContactSheet((folder / "muscles-contact-sheet.png").string(), renders, labels,
                                kSheet, 10));
}

// The depth the renderer gives a region's quads at model (x, y): the
// largest z of its triangles there; with `at`, of the quads on those
// vertices, and with `openingOnly`, of an eye sheet's opening alone.
datagen::FaceDepth DepthOf(TModelHandle model, int region, const Vertices *at = nullptr,
                           bool openingOnly = false) {
  datagen::Region r;
  for (const TVector3f &v : at ? *at : RegionOf(model, region))
    r.vertices.push_back({v.x, v.y, v.z});
  int32_t quads = 0;
  VSK_GetModelRegionNumQuads(model, region, &quads);
  std::vector<int32_t> q(size_t(quads) * 4);
  VSK_GetModelRegionQuads(model, region, q.data());
  const auto inOpening = [](int32_t v) { return eye::PlaceOf(v).part == eye::kOpening; };
  for (size_t i = 0; i < q.size(); i += 4) {
    if (openingOnly && !std::all_of(&q[i], &q[i] + 4, inOpening)) continue;
    r.quads.push_back({q[i], q[i + 1], q[i + 2], q[i + 3]});
  }
  return datagen::FaceDepth(r);
}

// The eye sheets lie in front of the face wherever they are, so that the
// renderer, which keeps the larger model z, shows them and never the face
// through them (a face poking through a moving eye shows as stair-steps);
// their lids lie in front of the whole opening of their column, so that a
// closing lid covers the eye.
TEST_F(MuscleActions, EyeSheetsLieInFrontOfTheFace) {
  const datagen::FaceDepth face = DepthOf(neutral_, 0);
  for (int e : {1, 2}) {
    const Vertices sheet = RegionOf(neutral_, e);
    ASSERT_EQ(sheet.size(), size_t(eye::kVertexCount));
    // The rim, folded under its lid, is hidden by the lid (see below).
    for (int v = 0; v < eye::kFirstRimVertex; ++v) {
      EXPECT_GT(sheet[v].z, face.At(sheet[v].x, sheet[v].y) + 0.004)
          << "eye " << e << " vertex " << v;
    }
    for (int c = 1; c + 1 < eye::kColumns; ++c) {
      float front = -INFINITY;
      for (int k = 0; k < eye::kOpeningRows; ++k)
        front = std::max(front, sheet[SheetVertex(eye::kOpening, k, c)].z);
      EXPECT_GT(sheet[SheetVertex(eye::kUpperLid, 0, c)].z, front + 0.02f)
          << "eye " << e << " column " << c;
      EXPECT_GT(sheet[SheetVertex(eye::kLowerLid, 0, c)].z, front + 0.01f)
          << "eye " << e << " column " << c;
    }
  }
}

// Whether (x, y) lies inside the polygon through the points (even-odd).
bool Inside(const std::vector<TVector3f> &polygon, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const TVector3f a = polygon[i], b = polygon[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The outline of a sheet's part (one of its rows forward, another back).
std::vector<TVector3f> Outline(const Vertices &sheet, eye::Part lowPart, int lowRow,
                               eye::Part highPart, int highRow) {
  std::vector<TVector3f> polygon;
  for (int c = 0; c < eye::kColumns; ++c) polygon.push_back(sheet[SheetVertex(lowPart, lowRow, c)]);
  for (int c = eye::kColumns - 1; c >= 0; --c)
    polygon.push_back(sheet[SheetVertex(highPart, highRow, c)]);
  return polygon;
}

// The gaze moves the inside of the eye's opening only: its lids and the
// sheet's outline stay (but for the upper lid, which comes down with a look
// down), no point of the eye leaves the outline (which would uncover the
// face, a piece of the unmoved eye), what slides beyond a margin lies behind
// the lid, and just inside the lids' margins the moved eye lies in front of
// the face (its quads that reach under a lid would otherwise cut into the
// face there and show a stepped band of the unmoved eye along the lid).
TEST_F(MuscleActions, GazeMovesTheEyesInsideUnderItsLids) {
  const datagen::FaceDepth face = DepthOf(neutral_, 0);
  const datagen::FaceDepth lids[] = {DepthOf(neutral_, 1), DepthOf(neutral_, 2)};
  for (const char *name : {"Gaze UD", "Gaze LR", "Gaze LR Left", "Gaze LR Right"}) {
    for (const float amount : {1.0f, -1.0f}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(amount));
      const Motion m = MotionOf(name, amount);
      const bool lidFollows = std::string(name) == "Gaze UD" && amount > 0;
      for (int e : {1, 2}) {
        const Vertices &before = m.before[e];
        const datagen::FaceDepth moved = DepthOf(neutral_, e, &m.after[e], true);
        for (int c = 1; c + 1 < eye::kColumns; ++c) {
          for (const auto &[margin, inward] :
               {std::pair{0, 1}, std::pair{eye::kOpeningRows - 1, eye::kOpeningRows - 2}}) {
            const TVector3f a = before[SheetVertex(eye::kOpening, margin, c)],
                            b = before[SheetVertex(eye::kOpening, inward, c)];
            const float x = a.x + (b.x - a.x) * 0.2f, y = a.y + (b.y - a.y) * 0.2f;
            ASSERT_GT(moved.At(x, y), face.At(x, y))
                << "the face shows by the margin of eye " << e << " at column " << c;
          }
        }
        const auto outline = Outline(before, eye::kLowerLid, eye::kLowerLidRows - 1, eye::kUpperLid,
                                     eye::kUpperLidRows - 1);
        const auto opening =
            Outline(before, eye::kOpening, 0, eye::kOpening, eye::kOpeningRows - 1);
        for (int v = 0; v < eye::kVertexCount; ++v) {
          const TVector3f p = m.after[e][v];
          if (eye::PlaceOf(v).part != eye::kOpening) {
            if (lidFollows && eye::PlaceOf(v).part == eye::kUpperLid)
              ASSERT_LE(p.y, before[v].y) << "upper lid vertex " << v << " of eye " << e;
            else
              ASSERT_EQ(Dist(p, before[v]), 0.0f) << "lid vertex " << v << " of eye " << e;
            continue;
          }
          const int c = v % eye::kColumns;
          if (c == 0 || c + 1 == eye::kColumns || Dist(p, before[v]) < 1e-5f) continue;
          ASSERT_TRUE(Inside(outline, p.x, p.y))
              << "vertex " << v << " of eye " << e << " leaves the outline";
          // (The margins slide along themselves, a hair outside the chords.)
          const int row = v / eye::kColumns - eye::kLowerLidRows;
          if (row > 0 && row + 1 < eye::kOpeningRows && !Inside(opening, p.x, p.y)) {
            ASSERT_LT(p.z, lids[e - 1].At(p.x, p.y))
                << "vertex " << v << " of eye " << e << " beyond a margin";
          }
        }
      }
    }
  }
}

// Walks the face's front vertices across eye e's sheet (within 0.6 of its
// centre): those beyond the sheet's outline stay; each one within it goes to
// `under` with whether it lies inside `band` over the middle third of the
// eye's width.
template <typename Under>
void WalkUnderSheet(const Motion &m, int e, const std::vector<TVector3f> &band, Under under) {
  const Vertices &face = m.before[0], &sheet = m.before[e];
  const auto outline = Outline(sheet, eye::kLowerLid, eye::kLowerLidRows - 1, eye::kUpperLid,
                               eye::kUpperLidRows - 1);
  const float lo = sheet[SheetVertex(eye::kOpening, 0, eye::kColumns / 3)].x,
              hi = sheet[SheetVertex(eye::kOpening, 0, 2 * eye::kColumns / 3)].x;
  for (size_t i = 0; i < face.size(); ++i) {
    const TVector3f v = face[i];
    if (v.z < 0 || std::abs(v.x - sheet[eye::kCentre].x) > 0.6f) continue;  // the back, aside
    if (!Inside(outline, v.x, v.y)) {
      ASSERT_EQ(Dist(m.after[0][i], v), 0.0f) << "face vertex " << i << " beyond eye " << e;
      continue;
    }
    under(i, Inside(band, v.x, v.y) && v.x >= std::min(lo, hi) && v.x <= std::max(lo, hi));
  }
}

// The levator takes the face under each eye's sheet along: where the fit
// parts the lid's margin from the eye's top row, the face shows between
// them, and left in place under a lifted lid it showed the photo's lid skin
// as a pale, speckled line. The face around the margin rises about as far
// as the sheet there; beyond the sheet's outline it stays.
TEST_F(MuscleActions, LidLiftTakesTheFaceUnderItsSheetAlong) {
  const Motion m = MotionOf("Levator palp", 1);
  for (int e : {1, 2}) {
    // Around the margin: from the eye's third row from the top to the lid's
    // middle row.
    const auto margin = Outline(m.before[e], eye::kOpening, eye::kOpeningRows - 3, eye::kUpperLid,
                                eye::kUpperLidRows / 2);
    int near = 0;
    WalkUnderSheet(m, e, margin, [&](size_t i, bool inBand) {
      if (!inBand) return;
      ++near;
      const float rise = m.after[0][i].y - m.before[0][i].y;
      EXPECT_GT(rise, 0.4f * m.UpperMarginRise(e)) << "face vertex " << i;
      EXPECT_LT(rise, 1.05f * m.UpperMarginRise(e)) << "face vertex " << i;
    });
    EXPECT_GT(near, 0) << "eye " << e;
  }
}

// The gaze takes the face under each moving eye's opening along: where the
// fit parts the lids' margins from the opening's margin rows, the face shows
// between them, and left in place behind a moved iris it showed the photo's
// unmoved iris along the lower lid as a dark, stepped edge. Under the lower
// half of the opening's middle third the face moves about as the pupil does
// aside; it never comes toward the viewer, and beyond the sheet's outline it
// stays.
TEST_F(MuscleActions, GazeTakesTheFaceUnderTheOpeningAlong) {
  for (const char *name : {"Gaze LR", "Gaze LR Left"}) {
    for (const float amount : {1.0f, -1.0f}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(amount));
      const Motion m = MotionOf(name, amount);
      for (int e : {1, 2}) {
        const Vertices &sheet = m.before[e];
        const TVector3f p0 = sheet[m.Pupil()], p1 = m.after[e][m.Pupil()];
        const TVector3f pupil{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        const float shift = std::hypot(pupil.x, pupil.y);
        if (shift == 0) continue;  // the other eye of a one-sided look
        const auto lowerHalf =
            Outline(sheet, eye::kOpening, 0, eye::kOpening, (eye::kOpeningRows - 1) / 2);
        int under = 0;
        WalkUnderSheet(m, e, lowerHalf, [&](size_t i, bool inBand) {
          const TVector3f v = m.before[0][i], a = m.after[0][i], d{a.x - v.x, a.y - v.y, a.z - v.z};
          ASSERT_LE(d.z, 0.0f) << "face vertex " << i << " under eye " << e;
          if (!inBand) return;
          ++under;
          const float along = (d.x * pupil.x + d.y * pupil.y) / shift;
          EXPECT_GT(along, 0.5f * shift) << "face vertex " << i << " under eye " << e;
          EXPECT_LT(along, 1.05f * shift) << "face vertex " << i << " under eye " << e;
        });
        EXPECT_GT(under, 0) << "eye " << e;
      }
    }
  }
}

// Twice the signed area of an opening quad of a sheet in the image plane,
// its lower left corner at column c, row k.
float OpeningQuadArea(const Vertices &sheet, int c, int k) {
  const TVector3f a = sheet[SheetVertex(eye::kOpening, k, c)],
                  b = sheet[SheetVertex(eye::kOpening, k, c + 1)],
                  d = sheet[SheetVertex(eye::kOpening, k + 1, c + 1)],
                  e = sheet[SheetVertex(eye::kOpening, k + 1, c)];
  return (d.x - a.x) * (e.y - b.y) - (d.y - a.y) * (e.x - b.x);
}

// A look aside slides the middle of the opening, where the iris lies, whole:
// the iris keeps its width and about its height (the opening it enters is
// taller or lower), the squeeze and the stretch go to the white toward the
// corners (the stretch behind the iris to the fifth of the eye by the
// corner), and no quad of the opening turns over, at any amount.
TEST_F(MuscleActions, LookAsideSlidesTheIrisWhole) {
  for (const char *name : {"Gaze LR", "Gaze LR Left", "Gaze LR Right", "Gaze UD"}) {
    for (const float amount : {1.0f, 0.5f, -0.5f, -1.0f}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(amount));
      const Motion m = MotionOf(name, amount);
      for (int e : {1, 2}) {
        const Vertices &before = m.before[e], &after = m.after[e];
        for (int c = 0; c + 1 < eye::kColumns; ++c) {
          for (int k = 0; k + 1 < eye::kOpeningRows; ++k) {
            ASSERT_GT(OpeningQuadArea(after, c, k) * OpeningQuadArea(before, c, k), 0.0f)
                << "eye " << e << " column " << c << " row " << k;
          }
        }
        if (std::string(name) == "Gaze UD") continue;
        // The quads around the pupil, off the margins' rows, and behind it
        // out to a fifth of the eye from the corner, where a large iris's
        // edge lies: stretched there, it drew a grey ghost of itself beside
        // the moved iris.
        const TVector3f outer = before[eye::kOuterCorner], inner = before[eye::kInnerCorner];
        const bool towardInner =
            (after[eye::kCentre].x - before[eye::kCentre].x) * (inner.x - outer.x) > 0;
        const int fifth = (eye::kColumns - 1) / 5;
        const int first = towardInner ? fifth : eye::kCentreColumn - 3,
                  last = towardInner ? eye::kCentreColumn + 3 : eye::kColumns - 1 - fifth - 1;
        for (int c = first; c <= last; ++c) {
          for (int k = 1; k + 2 < eye::kOpeningRows; ++k) {
            const int v = SheetVertex(eye::kOpening, k, c);
            const float wide = Dist(after[v], after[v + 1]) / Dist(before[v], before[v + 1]);
            const float tall = Dist(after[v], after[v + eye::kColumns]) /
                               Dist(before[v], before[v + eye::kColumns]);
            EXPECT_GT(wide, 0.9f) << "eye " << e << " column " << c << " row " << k;
            EXPECT_LT(wide, 1.15f) << "eye " << e << " column " << c << " row " << k;
            // (Behind the iris, nearer the corner, the rows spread where
            // they slide into a taller part of the opening.)
            if (std::abs(c - eye::kCentreColumn) > 3) continue;
            EXPECT_GT(tall, 0.75f) << "eye " << e << " column " << c << " row " << k;
            EXPECT_LT(tall, 1.35f) << "eye " << e << " column " << c << " row " << k;
          }
        }
      }
    }
  }
}

// A look up or down takes no row of the eye past the margin ahead: the rows
// that would pass it gather just inside it, so the iris's own soft edge
// lies along the lid, and the row next to that margin ends within a quarter
// of its distance at rest from it. (Cut off by the lid's edge, the iris drew
// a hard line that the renderer steps at every pixel row.) The opening's
// margins stay; a look down brings the upper lid down in front of them.
TEST_F(MuscleActions, LookUpOrDownGathersTheIrisAtTheLid) {
  for (const float amount : {1.0f, -1.0f}) {
    SCOPED_TRACE("Gaze UD at " + std::to_string(amount));
    const Motion m = MotionOf("Gaze UD", amount);
    // A look down (amount 1) heads for the lower margin, a look up for the upper.
    const int ahead = amount > 0 ? 0 : eye::kOpeningRows - 1, next = amount > 0 ? 1 : ahead - 1;
    for (int e : {1, 2}) {
      for (int c = 1; c + 1 < eye::kColumns; ++c) {
        const float lower = m.before[e][SheetVertex(eye::kOpening, 0, c)].y,
                    upper = m.before[e][SheetVertex(eye::kOpening, eye::kOpeningRows - 1, c)].y;
        for (int k = 1; k + 1 < eye::kOpeningRows; ++k) {
          const float y = m.after[e][SheetVertex(eye::kOpening, k, c)].y;
          EXPECT_GT(y, lower) << "eye " << e << " column " << c << " row " << k;
          EXPECT_LT(y, upper) << "eye " << e << " column " << c << " row " << k;
        }
        // The distance from the row next to the margin ahead to the margin.
        const auto gap = [&](const Vertices &v) {
          return std::fabs(v[SheetVertex(eye::kOpening, next, c)].y -
                           v[SheetVertex(eye::kOpening, ahead, c)].y);
        };
        EXPECT_LT(gap(m.after[e]), 0.25f * gap(m.before[e])) << "eye " << e << " column " << c;
      }
    }
  }
}

// Eyelid at full amount: the upper lid has come down over the whole eye to
// meet the lower one, in front of the eye, its lashes as wide as they were,
// its rim unfolded below them; half way at half the amount. The lid is no
// taller than it was (its rows, dark on deep-set eyes, are not stretched
// over the eye): the cover above it has come down past the lid's outline
// after it, in front of the eye, its first row below the outline (the two
// are not joined but overlap), its top row still.
TEST_F(MuscleActions, ClosedEyelidMeetsTheLowerLid) {
  for (const auto &[name, e] : {std::pair{"Eyelid L", 1}, std::pair{"Eyelid R", 2}}) {
    SCOPED_TRACE(name);
    const Motion full = MotionOf(name, 1), half = MotionOf(name, 0.5f);
    const Vertices &before = full.before[e];
    ASSERT_EQ(before.size(), size_t(eye::kVertexCount));
    for (int c = 2; c + 2 < eye::kColumns; ++c) {
      const int upper = SheetVertex(eye::kUpperLid, 0, c),
                lower = SheetVertex(eye::kLowerLid, 0, c);
      EXPECT_LE(Across(before, full.after[e][upper]), Across(before, full.after[e][lower]))
          << "column " << c;
      float front = -INFINITY;
      for (int k = 0; k < eye::kOpeningRows; ++k)
        front = std::max(front, full.after[e][SheetVertex(eye::kOpening, k, c)].z);
      EXPECT_GT(full.after[e][upper].z, front) << "column " << c;
      const float drop = Across(before, before[upper]) - Across(before, full.after[e][upper]);
      const float halfDrop = Across(before, before[upper]) - Across(before, half.after[e][upper]);
      EXPECT_NEAR(halfDrop, 0.5f * drop, 0.1f * drop) << "column " << c;
      const int lashTop = SheetVertex(eye::kUpperLid, 1, c);
      const auto lashes = [&](const Vertices &e) {
        return Across(before, e[lashTop]) - Across(before, e[upper]);
      };
      EXPECT_NEAR(lashes(full.after[e]), lashes(before), 1e-4f) << "column " << c;
      // The rim lies folded behind the lid up to half way; closed, it hangs
      // below the margin in front of the lower lid.
      const int rim = eye::kFirstRimVertex + c;
      for (const Vertices *open : {&before, &half.after[e]}) {
        EXPECT_GT(Across(before, (*open)[rim]), Across(before, (*open)[upper])) << "column " << c;
        EXPECT_LT((*open)[rim].z, (*open)[upper].z) << "column " << c;
      }
      EXPECT_LT(Across(before, full.after[e][rim]), Across(before, full.after[e][upper]))
          << "column " << c;
      EXPECT_GT(full.after[e][rim].z, full.after[e][lower].z + 0.02f) << "column " << c;
      const int outline = SheetVertex(eye::kUpperLid, eye::kUpperLidRows - 1, c);
      const auto lid = [&](const Vertices &e) {
        return Across(before, e[outline]) - Across(before, e[upper]);
      };
      EXPECT_LE(lid(full.after[e]), lid(before) + 1e-4f) << "column " << c;
      const int cover = eye::kFirstCoverVertex + c;
      EXPECT_LT(Across(before, full.after[e][cover]), Across(before, before[outline]))
          << "column " << c;
      EXPECT_GT(full.after[e][cover].z, front) << "column " << c;
      EXPECT_LT(Across(before, full.after[e][cover]), Across(before, full.after[e][outline]))
          << "column " << c;
      const int top = cover + (eye::kCoverRows - 1) * eye::kColumns;
      EXPECT_LT(Dist(full.after[e][top], before[top]), 1e-4f) << "column " << c;
    }
  }
}

// The image's left is the model's -x: a frontal rendering shows the left
// mouth corner on the left half.
TEST_F(MuscleActions, LeftIsTheImagesLeft) {
  std::vector<TPointi> projected(RegionOf(neutral_, 0).size());
  ASSERT_EQ(VSK_ProjectModelVertices(neutral_, 0, projected.data()), SCULPT_OK);
  EXPECT_LT(projected[map_[VSK_FP_LEFT_MOUTH_CORNER]].x, kRender / 2 - 20);
  EXPECT_GT(projected[map_[VSK_FP_RIGHT_MOUTH_CORNER]].x, kRender / 2 + 20);
}

}  // namespace
}  // namespace datatest
