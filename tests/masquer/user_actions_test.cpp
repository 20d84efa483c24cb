// The buttons, keys, mirrored sliders and the options dialog, through
// masquer-host scenes without a face (no model is built).
#include <fstream>

#include "actions_fixture.h"
#include "scene.h"

namespace masquer::testing {
namespace {

using mqhost::StreamValue;

// Every test here starts on the pattern scene through SetUp, and the helpers look parameters up by
// name through Index before calling the session.
class UserActions : public ActionsFixture {
 protected:
  // The base SetUp runs first, so the fixture's state exists before UsePatternScene picks the
  // scene.
  void SetUp() override {
    ActionsFixture::SetUp();
    UsePatternScene();
  }
  // Sends the value to the named parameter at the given frame and returns the session's error
  // code, which is 0 when the change is accepted.
  PF_Err Change(const std::string &name, double value, int32_t frame = 0) {
    return session_->Change(Index(name), StreamValue{value}, frame);
  }
  PF_Err Press(const std::string &name, int32_t frame = 0) {
    return session_->Press(Index(name), frame);
  }
  // Returns a reference into the session state, so reading it again after later calls shows
  // messages added since.
  const std::vector<std::string> &Messages() { return session_->state().messages; }
};

// Each key moves one component of one parameter by 1, Shift makes the step 10, and every such key
// must be reported as handled.
TEST_F(UserActions, KeysNudgePoseCoordsAndSizeAndAreMarkedHandled) {
  doc_["effect"]["params"] = {{"Coords", {20, 15}}, {"Size", 64}};
  Start();
  // component is 0 for scalar parameters and 0 or 1 for the two parts of Coords; delta is the
  // expected change.
  struct KeyCase {
    const char *key;
    int32_t modifiers;
    const char *param;
    int component;
    double delta;
  };
  // From Coords (20, 15), "," would give (20, 14) and Shift with "+" would give (30, 15). Each
  // case is checked against the value read just before it.
  const KeyCase cases[] = {
      {"W", 0, "OX", 0, -1},
      {"S", 0, "OX", 0, 1},
      {"A", 0, "OY", 0, -1},
      {"D", 0, "OY", 0, 1},
      {"Q", 0, "OZ", 0, 1},
      {"E", 0, "OZ", 0, -1},
      {",", 0, "Coords", 1, -1},
      {"-", 0, "Coords", 1, 1},
      {"*", 0, "Coords", 0, -1},
      {"+", 0, "Coords", 0, 1},
      {"]", 0, "Size", 0, 1},
      {"[", 0, "Size", 0, -1},
      {"W", PF_Mod_SHIFT_KEY, "OX", 0, -10},
      {"+", PF_Mod_SHIFT_KEY, "Coords", 0, 10},
      {"]", PF_Mod_SHIFT_KEY, "Size", 0, 10},
  };
  // The value is read again before every key, so a case does not depend on how far earlier cases
  // moved the same parameter.
  for (const KeyCase &k : cases) {
    SCOPED_TRACE(std::string(k.key) + (k.modifiers ? " with shift" : ""));
    const double before = Value(k.param, 0, k.component);
    int32_t flags = 0;
    EXPECT_EQ(session_->Key(mqhost::KeyCodeFromName(k.key), k.modifiers, 0, &flags), 0);
    // Only the handled bit is masked, so other flag bits may be set as well.
    EXPECT_EQ(flags & PF_EO_HANDLED_EVENT, PF_EO_HANDLED_EVENT);
    EXPECT_DOUBLE_EQ(Value(k.param, 0, k.component), before + k.delta);
  }

  // Ctrl and Alt are the host's; any other key is taken and changes nothing.
  const double ox = Value("OX"), oy = Value("OY"), size = Value("Size");
  // With Ctrl or Alt the flags must stay 0, which leaves the event to the host.
  const std::pair<const char *, int32_t> passed[] = {{"W", PF_Mod_CMD_CTRL_KEY},
                                                     {"D", PF_Mod_OPT_ALT_KEY}};
  for (const auto &[key, modifiers] : passed) {
    int32_t flags = 0;
    session_->Key(mqhost::KeyCodeFromName(key), modifiers, 0, &flags);
    EXPECT_EQ(flags, 0) << key;
  }
  // A key with no binding is still marked handled, and it must leave OX, OY and Size as they were.
  int32_t flags = 0;
  session_->Key(mqhost::KeyCodeFromName("X"), 0, 0, &flags);
  EXPECT_EQ(flags, PF_EO_HANDLED_EVENT);
  EXPECT_EQ(Value("OX"), ox);
  EXPECT_EQ(Value("OY"), oy);
  EXPECT_EQ(Value("Size"), size);
}

// Moving one side of a mirrored pair adds the same change to its partner rather than copying the
// value.
TEST_F(UserActions, ContractRightAndLeftMovesThePartnerByTheSameAmount) {
  doc_["effect"]["params"] = {{"Zygomatic maj L", 90}, {"Zygomatic maj R", 95}};
  Start();
  session_->Render(0);  // the first render reads the sliders' values

  // Not clamped: 90 -> 110 takes the partner from 95 to 115.
  Change("Zygomatic maj L", 110);
  // The move 90 -> 110 adds 20, so the partner goes from 95 to 115. The later move 110 -> 0
  // subtracts 110, so the partner goes from 115 to 5.
  EXPECT_DOUBLE_EQ(Value("Zygomatic maj R"), 115);
  Change("Zygomatic maj L", 0);
  EXPECT_DOUBLE_EQ(Value("Zygomatic maj R"), 5);

  const std::pair<const char *, const char *> partners[] = {
      {"Frontalis LL", "Frontalis RR"},  {"Frontalis RR", "Frontalis LL"},
      {"Eyelid R", "Eyelid L"},          {"Gaze LR Left", "Gaze LR Right"},
      {"Gaze LR Right", "Gaze LR Left"}, {"Platysma L", "Platysma R"}};
  // Two moves of 10 and then 15 must add up to 25 on the partner, so the second change is measured
  // from the value the first one left.
  for (const auto &[moved, partner] : partners) {
    SCOPED_TRACE(moved);
    const double start = Value(partner);
    Change(moved, Value(moved) + 10);
    Change(moved, Value(moved) + 15);
    EXPECT_DOUBLE_EQ(Value(partner), start + 25);
  }

  // Sliders without a partner (or whose mirrored name no slider has).
  for (const char *alone : {"Procerus", "Jaw open", "Gaze LR", "Phoneme R", "Gaze UD"}) {
    // The other muscle sliders are summed before and after the change; equal sums show that
    // nothing but the moved slider changed.
    SCOPED_TRACE(alone);
    double others = 0;
    for (const auto &name : MuscleSliderNames())
      if (name != alone) others += Value(name);
    Change(alone, 30);
    double after = 0;
    for (const auto &name : MuscleSliderNames())
      if (name != alone) after += Value(name);
    EXPECT_DOUBLE_EQ(after, others);
  }
}

// With mirroring switched off, the partner stays at its default of 0.
TEST_F(UserActions, WithoutContractOnlyTheMovedSliderChanges) {
  doc_["effect"]["params"] = {{"Contract Right and Left", false}};
  Start();
  Change("Zygomatic maj L", 25);
  EXPECT_DOUBLE_EQ(Value("Zygomatic maj L"), 25);
  EXPECT_DOUBLE_EQ(Value("Zygomatic maj R"), 0);
}

TEST_F(UserActions, ResetMusclesZeroesEverySliderAndItsCachedValue) {
  doc_["effect"]["params"] = {
      {"Jaw open", 40}, {"Gaze UD", -30}, {"Platysma R", 12}, {"Zygomatic maj L", 50}};
  Start();
  session_->Render(0);
  // The press returns 0, every muscle slider reads 0, and the button's own value goes back to 0.
  EXPECT_EQ(Press("Reset Muscles..."), 0);
  for (const auto &name : MuscleSliderNames()) EXPECT_EQ(Value(name), 0) << name;
  EXPECT_EQ(Value("Reset Muscles..."), 0);
  // The cache was cleared with the values: the partner follows from 0.
  Change("Zygomatic maj L", 5);
  // If the cache still held 50, moving 0 -> 5 would be a change of -45 and the partner would read
  // -45 instead of 5.
  EXPECT_DOUBLE_EQ(Value("Zygomatic maj R"), 5);
}

// Pressed at frame 2, the button must set exactly one key on each chosen stream and no key on any
// other stream.
TEST_F(UserActions, FixKeyframeKeysThePoseAmountsAndMusclesAtTheCurrentTime) {
  Start();
  EXPECT_EQ(Press("Fix Keyframe...", 2), 0);
  const auto &state = session_->state();
  // Index 0 is skipped; every later stream is checked for either one key or none.
  for (size_t i = 1; i < state.streams.size(); ++i) {
    const PF_ParamDef &def = state.defs[i];
    const std::string name = def.name;
    // Keyed streams are the fixed indices 14 to 19, the two named amounts, and float sliders whose
    // flags equal PF_ParamFlag_SUPERVISE exactly.
    const bool keyed =
        (i >= 14 && i <= 19) || name == "Furrow Intensity" || name == "Total amount" ||
        (def.param_type == PF_Param_FLOAT_SLIDER && def.flags == PF_ParamFlag_SUPERVISE);
    const auto &keys = state.streams[i].keys();
    // An assertion is used here so that keys[0] is never read when the count is wrong.
    ASSERT_EQ(keys.size(), keyed ? 1u : 0u) << i << " " << name;
    if (keyed) {
      // Frame 2 becomes 2 * time_step ticks.
      EXPECT_EQ(keys[0].ticks, 2.0 * state.scene.time_step) << name;
    }
  }
  EXPECT_EQ(Value("Fix Keyframe..."), 0);
}

TEST_F(UserActions, ResizeMarkupScalesEveryKeyOfCoordsAndSizeWhenConfirmed) {
  struct ResizeCase {
    double percent;
    bool yes;
    double factor;
  };
  // There are three cases: 50% and confirmed halves every key, 50% and declined leaves every key
  // alone, and 100% and confirmed also leaves every key alone.
  for (const ResizeCase &c :
       {ResizeCase{50, true, 0.5}, ResizeCase{50, false, 1}, ResizeCase{100, true, 1}}) {
    SCOPED_TRACE(std::to_string(c.percent) + (c.yes ? " yes" : " no"));
    // Coords and Size are keyed at frames 0 and 2, and the yes/no dialog answers with c.yes.
    doc_["effect"]["params"] = {{"Coords", {{"keys", {{0, {20, 10}}, {2, {40, 30}}}}}},
                                {"Size", {{"keys", {{0, 80}, {2, 40}}}}},
                                {"Resize Percentage", c.percent}};
    doc_["dialogs"] = {{"yes_no", {c.yes}}};
    Start();
    EXPECT_EQ(Press("Resize Markup..."), 0);
    // At 50% and confirmed, Coords at frame 2 goes from (40, 30) to (20, 15) and Size goes from 40
    // to 20.
    EXPECT_DOUBLE_EQ(Value("Coords", 0, 0), 20 * c.factor);
    EXPECT_DOUBLE_EQ(Value("Coords", 0, 1), 10 * c.factor);
    EXPECT_DOUBLE_EQ(Value("Coords", 2, 0), 40 * c.factor);
    EXPECT_DOUBLE_EQ(Value("Coords", 2, 1), 30 * c.factor);
    EXPECT_DOUBLE_EQ(Value("Size", 0), 80 * c.factor);
    EXPECT_DOUBLE_EQ(Value("Size", 2), 40 * c.factor);
    EXPECT_EQ(Value("Resize Markup..."), 0);
    // The session is closed so that the next case's Start reads the updated doc_.
    Close();
  }
}

// With no keys the static values are scaled instead: (30, 20) becomes (15, 10) and 64 becomes 32.
TEST_F(UserActions, ResizeMarkupWithoutKeysScalesTheValue) {
  doc_["effect"]["params"] = {{"Coords", {30, 20}}, {"Size", 64}, {"Resize Percentage", 50}};
  doc_["dialogs"] = {{"yes_no", {true}}};
  Start();
  EXPECT_EQ(Press("Resize Markup..."), 0);
  EXPECT_DOUBLE_EQ(Value("Coords", 0, 0), 15);
  EXPECT_DOUBLE_EQ(Value("Coords", 0, 1), 10);
  EXPECT_DOUBLE_EQ(Value("Size"), 32);
}

TEST_F(UserActions, AGridFileIsTakenOnlyWhenAll66PointsRead) {
  // Writes a count line, then numbers values i.25, two to a line, so pair k is (2k + 0.25, 2k +
  // 1.25).
  auto points = [](int count, int numbers) {
    std::string text = std::to_string(count) + "\n";
    for (int i = 0; i < numbers; ++i) text += std::to_string(i) + ".25" + (i % 2 ? "\n" : " ");
    return text;
  };
  struct GridCase {
    std::string name, text, message;
  };
  // A wrong count, one missing number and a stray word each fail with one message. Only 66 points
  // with all 132 numbers load.
  const GridCase cases[] = {
      {"65 points", points(65, 130), "The number of points in grid file is not 66"},
      {"count 66, one number short", points(66, 131), "Cannot read file"},
      {"not a number", "66\n1.0 2.0 x\n", "Cannot read file"},
      {"whole", points(66, 132), ""},
  };
  for (const GridCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The same file in folder_ is written again for each case before the dialog returns it.
    const std::string file = folder_ + "grid.grd";
    std::ofstream(file) << c.text;
    // Point40 Y starts at 0.5, so a failed load can be seen to leave every point untouched rather
    // than partly written.
    doc_["effect"]["params"] = {{"Point40 Y", 0.5}};
    doc_["dialogs"] = {{"open", {file}}};
    Start();
    EXPECT_EQ(Press("Load Alpha Layer Grid..."), 0);
    EXPECT_EQ(Value("Load Alpha Layer Grid..."), 0);
    if (c.message.empty()) {
      EXPECT_TRUE(Messages().empty());
      for (int k = 0; k < 66; ++k) {
        EXPECT_DOUBLE_EQ(Value("Point" + std::to_string(k + 1) + " X"), 2 * k + 0.25);
        EXPECT_DOUBLE_EQ(Value("Point" + std::to_string(k + 1) + " Y"), 2 * k + 1.25);
      }
    } else {
      // The assertion makes sure Messages()[0] exists; the expected text may appear anywhere in
      // it.
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_NE(Messages()[0].find(c.message), std::string::npos) << Messages()[0];
      for (int k = 1; k <= 66; ++k) {
        EXPECT_EQ(Value("Point" + std::to_string(k) + " X"), 0);
        EXPECT_EQ(Value("Point" + std::to_string(k) + " Y"), k == 40 ? 0.5 : 0);
      }
    }
    Close();
  }
}

TEST_F(UserActions, DoDialogAddsTheChosenPhotoAsALayer) {
  struct DialogCase {
    const char *name;
    bool answer, activeComp;
    bool added;
  };
  for (const DialogCase &c :
       {DialogCase{"chosen", true, true, true}, DialogCase{"cancelled", false, true, false},
        DialogCase{"no composition", true, false, false}}) {
    SCOPED_TRACE(c.name);
    // An empty answer list stands for a cancelled open dialog.
    doc_["dialogs"] = {{"open", c.answer ? nlohmann::json::array({folder_ + "pattern.png"})
                                         : nlohmann::json::array()}};
    doc_["host"] = {{"active_comp", c.activeComp}};
    Start();
    const size_t layers = session_->state().layers.size();
    const PF_Err err = session_->DoDialog(0);
    // An error is returned only when a photo was chosen but the host has no active composition; a
    // cancel returns 0.
    EXPECT_EQ(err != 0, c.answer && !c.activeComp);
    EXPECT_EQ(session_->state().layers.size(), layers + (c.added ? 1 : 0));
    Close();
  }
}

TEST_F(UserActions, AModelRebuildOnAPhotoWithoutAFaceNamesItsFailure) {
  // The face layer is a sample photo with no face in it.
  doc_["layers"] = {{{"name", "cup"}, {"file", SourcePath("samples/no-face.png")}}};
  doc_["effect"]["layer"] = "cup";
  // Only the face layer's own change shows the no-face message.
  const std::pair<const char *, std::string> cases[] = {
      {"Face Layer", "Face was not found on image of Face Layer. Please try another photo."},
      {"Baby face", "Creating 3D Face Model failed: \"VSK_DetectAvatarFeatures returned -7\""},
      {"Don't replace teeth",
       "Creating 3D Face Model failed: \"VSK_DetectAvatarFeatures returned -7\""},
  };
  for (const auto &[param, message] : cases) {
    SCOPED_TRACE(param);
    doc_["effect"]["params"] = {{"Face Layer", "cup"}};
    Start();
    // Setting each parameter to 1 starts a rebuild; the call itself still returns 0.
    EXPECT_EQ(session_->Change(Index(param), StreamValue{1}, 0), 0);
    ASSERT_EQ(Messages().size(), 1u);
    // Each message must begin with the expected text, so find must return 0.
    EXPECT_EQ(Messages()[0].find(message), 0u) << Messages()[0];
    Close();
  }
}

}  // namespace
}  // namespace masquer::testing
