// The host's contract, seen from the test effect: command order, records,
// parameters at times, padded worlds, changes taken back, suites, messages.
#include <gmock/gmock.h>

#include "host_fixture.h"
#include "param_values.h"

namespace mqhost::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(HostFixture, RunsCommandsInOrderAndReadsBackVersionFlagsAndParameters) {
  HostSession &s = Start();
  // RunSteps follows the scene's steps; the log checks below show it renders frame 0 first and
  // frame 2 later.
  s.RunSteps();
  ASSERT_EQ(s.Send(2, 1), PF_Err_NONE);  // a command the effect does not handle
  s.Finish();
  std::string log = Log();
  // Setup must come first, then parameter setup, then the render at frame 0, with nothing else
  // between them.
  EXPECT_THAT(log, StartsWith("setup register=0 id=7\nparams err=0\nrender t=0 "));
  EXPECT_THAT(log, HasSubstr("render t=2 "));
  // The ignored command is the last one before setdown, so Finish sends setdown only after every
  // earlier command.
  EXPECT_THAT(log, HasSubstr("cmd 2 ignored\nsetdown\n"));
  const PF_EffectDescriptor &d = s.module().descriptor();
  EXPECT_EQ(s.my_version(), d.effect_version);
  EXPECT_EQ(s.global_out_flags(), d.global_out_flags);
  SessionState &st = s.state();
  EXPECT_EQ(st.registered_name, "TestFx");
  // The button's name is kept byte for byte, including its leading and trailing spaces.
  EXPECT_EQ(st.options_button_name, " Load image...  ");
  EXPECT_TRUE(st.ui_registered);
  EXPECT_EQ(st.ui_info.events, PF_CustomEFlag_EFFECT);
  ASSERT_EQ(st.defs.size(), 11u);
  EXPECT_STREQ(st.defs[3].u.bd.label, "(click)");
  // ParamIndex takes either a parameter's name or '#' followed by an index; '#10' is the last of
  // the 11 definitions.
  EXPECT_EQ(s.ParamIndex("Inner"), 8);
  EXPECT_EQ(s.ParamIndex("#10"), 10);
  // '#0' and '#11' fall outside 1 to 10, '#1x' is not a whole number and '#' has no number, so
  // each throws like an unknown name.
  for (const char *bad : {"Nope", "#0", "#11", "#1x", "#"})
    EXPECT_THROW(s.ParamIndex(bad), std::runtime_error) << bad;
  // Every suite acquired during the run must have been released exactly as many times.
  for (const auto &[suite, count] : st.acquired) EXPECT_EQ(st.released[suite], count) << suite;
  EXPECT_EQ(lines_, "");
}

TEST_F(HostFixture, GivesValuesAtTimesWithLinearKeyframesAndDefaults) {
  // Amount gets keys at frames 0 and 2 with the values 0 and 40; the other parameters are
  // constants.
  doc_["effect"]["params"]["Amount"] = {{"keys", {{0, 0}, {2, 40}}}};
  doc_["effect"]["params"]["Turn"] = -12.5;
  doc_["effect"]["params"]["Tint"] = {1, 2, 3};
  doc_["host"] = {{"downsample", {1, 2}}};
  HostSession &s = Start();
  ASSERT_EQ(s.Render(1), PF_Err_NONE);
  // In the expected line, 36 row bytes are five 4-byte pixels plus 16 bytes of row padding when
  // the scene sets none. 'where' is 2.5 x 65536 = 163840 and 2 x 65536 = 131072. 'turn' is -12.5 x
  // 65536 = -819200. The colour reads alpha 255 first, then the three given values.
  std::string log = Log();
  // Frame 1 of keys 0 -> 40 over two frames is 20; half a frame on, 30. The
  // point defaults to the centre of the 5 x 4 layer, in 16.16 pixels.
  EXPECT_THAT(
      log, HasSubstr("render t=1 in=5x4/36 out=5x4/36 amount=20 where=163840,131072 turn=-819200 "
                     "tint=255,1,2,3 down=1/2\n"));
  // Further down, Layer A's 28 row bytes are 3 x 4 plus the same 16. Its pixel is (0, 0) of the
  // image made with base 30, in alpha-first order.
  EXPECT_THAT(log, HasSubstr("amount@half err=0 value=30\n"));
  // "Layer A" at the next frame shows the sequence's third image.
  EXPECT_THAT(log, HasSubstr("layerA attempts=1 err=0 size=3x2/28 px=255,30,30,7\n"));
}

TEST_F(HostFixture, WorldsHonourRowPaddingAndFramesAreSaved) {
  for (int padding : {0, 4, 64}) {
    doc_["host"] = {{"row_padding", padding}};
    doc_["output"] = {{"frames", "out_%d.png"}};
    doc_["effect"]["params"]["Amount"] = 33;
    HostSession &s = Start();
    Image out;
    ASSERT_EQ(s.Render(2, &out), PF_Err_NONE);
    // Five pixels of 4 bytes are 20 row bytes before padding, so paddings of 0, 4 and 64 give 20,
    // 24 and 84.
    EXPECT_THAT(Log(), HasSubstr("in=5x4/" + std::to_string(20 + padding)));
    Image expected = Pattern(5, 4, 100);
    // With Amount at 33, the expected output is the face pattern with every green byte set to 33.
    for (size_t p = 0; p < expected.rgba.size(); p += 4) expected.rgba[p + 1] = 33;
    EXPECT_EQ(out.rgba, expected.rgba) << padding;
    // The pattern 'out_%d.png' names frame 2's file out_2.png inside the scene folder.
    EXPECT_EQ(LoadImage(dir_ + "/out_2.png").rgba, expected.rgba);
    // The session ends before the next padding, so each pass starts from a fresh one.
    session_.reset();
  }
}

TEST_F(HostFixture, TakesBackChangedParametersAndServesStreamsAndDialogs) {
  // Where has keys at frames 0 and 2. Scaling Where doubles them, so the second key becomes {6,
  // 8}.
  doc_["effect"]["params"]["Where"] = {{"keys", {{0, {1, 2}}, {2, {3, 4}}}}};
  // Each kind of dialog answers from its own queue: yes to the question, then a save path relative
  // to the scene folder.
  doc_["dialogs"] = {{"yes_no", {true}}, {"save", {"out/tpl.zip"}}};
  HostSession &s = Start();
  ASSERT_EQ(s.Press(s.ParamIndex("Press"), 1), PF_Err_NONE);
  std::string log = Log();
  // The effect sees the button (index 3) go back to 0 and scales Where's two keys.
  EXPECT_THAT(log, HasSubstr("changed 3 value=0\nscale err=0 keys=2 fixed=0\n"));
  EXPECT_THAT(log, HasSubstr("save chosen=1 path=" + dir_ +
                             "/out/tpl.zip\nviewer=0\nmemory err=0 zero=1\n"));
  SessionState &st = s.state();
  // The button is off again and "Amount" took the effect's +10 at frame 1,
  // into the keyframe that the effect inserted there.
  EXPECT_EQ(st.streams[3].At(30)[0], 0.0);
  ASSERT_EQ(st.streams[2].keys().size(), 1u);
  EXPECT_EQ(st.streams[2].keys()[0].ticks, 1.0);
  // A single key holds its value at every time, so the key at tick 1 also gives 60 at time 0.
  EXPECT_EQ(st.streams[2].At(0)[0], 60.0);
  EXPECT_EQ(st.streams[4].keys()[1].value[0], 6.0);
  EXPECT_EQ(st.streams[4].keys()[1].value[1], 8.0);
  EXPECT_EQ(st.viewer_paths, std::vector<std::string>{dir_ + "/out/tpl.zip"});
  // Dialogs are recorded in the order they were shown; the yes/no text is prefixed with the
  // effect's registered name.
  EXPECT_EQ(st.dialogs, (std::vector<std::string>{"yes_no TestFx: Scale Where?",
                                                  "save All *.* [Template (ZIP) *.ZIP]"}));
  for (const auto &[suite, count] : st.acquired) EXPECT_EQ(st.released[suite], count) << suite;
}

TEST_F(HostFixture, SendsKeyEventsAndTakesBackTheirChanges) {
  struct Case {
    const char *key;
    int32_t modifiers;
    double turn, where_y;
    int32_t handled;
  };
  // 'W' turns by -1 and shift-'w' by -10. With control held, the key goes unhandled and nothing
  // changes. ',' lowers Where's y from the centre's 2 to 1. 'X' is handled but changes neither
  // value.
  const Case cases[] = {
      {"W", 0, -1, 2, PF_EO_HANDLED_EVENT}, {"w", PF_Mod_SHIFT_KEY, -10, 2, PF_EO_HANDLED_EVENT},
      {"W", PF_Mod_CMD_CTRL_KEY, 0, 2, 0},  {",", 0, 0, 1, PF_EO_HANDLED_EVENT},
      {"X", 0, 0, 2, PF_EO_HANDLED_EVENT},
  };
  for (const Case &c : cases) {
    HostSession &s = Start();
    // Starting at -1 shows that the host passes the flags back even when they become 0 for an
    // unhandled key.
    int32_t flags = -1;
    ASSERT_EQ(s.Key(KeyCodeFromName(c.key), c.modifiers, 0, &flags), PF_Err_NONE);
    EXPECT_EQ(flags, c.handled) << c.key;
    EXPECT_EQ(s.state().streams[5].At(0)[0], c.turn) << c.key;
    EXPECT_EQ(s.state().streams[4].At(0)[1], c.where_y) << c.key;
    session_.reset();
  }
}

TEST_F(HostFixture, ShowsMessagesAndFailsOnErrors) {
  // Amount is 99 at frames 0 and 1, then -1 at frame 2.
  doc_["effect"]["params"]["Amount"] = {{"keys", {{0, 99}, {1, 99}, {2, -1}}}};
  HostSession &s = Start();
  // A message alone does not fail a render; frame 0 still returns no error.
  EXPECT_EQ(s.Render(0), PF_Err_NONE);
  EXPECT_EQ(s.Render(2), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(s.state().messages,
            (std::vector<std::string>{"amount 99 is too high", "negative amount"}));
  EXPECT_THAT(lines_, HasSubstr("TestFx: amount 99 is too high\n"));
  EXPECT_EQ(s.Send(PF_Cmd_ABOUT, 0), PF_Err_NONE);
  EXPECT_EQ(s.state().messages.back(), "TestFx 1.0");
  try {
    // RunSteps reaches the render at frame 2 and turns its error into an exception that names the
    // frame, the code and the effect's last message.
    s.RunSteps();
    FAIL() << "a failed render must stop the run";
  } catch (const std::runtime_error &e) {
    EXPECT_STREQ(e.what(), "Render at frame 2 failed with error 512: negative amount");
  }
}

TEST_F(HostFixture, DoDialogImportsFootageAsANewLayer) {
  SavePng(dir_ + "/new.png", Pattern(2, 2, 0));
  // Open dialogs answer from this queue in order: first a file that exists, then one that does
  // not.
  doc_["dialogs"] = {{"open", {"new.png", "missing.png"}}};
  HostSession &s = Start();
  ASSERT_EQ(s.DoDialog(0), PF_Err_NONE);
  ASSERT_EQ(s.state().layers.size(), 3u);
  EXPECT_EQ(s.state().layers[2]->name(), "new.png");
  EXPECT_EQ(s.DoDialog(0), PF_Err_NONE);  // a file that does not exist is refused: cancel
  EXPECT_EQ(s.DoDialog(0), PF_Err_NONE);  // no answers left: cancel
  EXPECT_THAT(Log(), HasSubstr("import err=0\ndialog cancelled\ndialog cancelled\n"));
  EXPECT_EQ(s.state().dialogs[0], "open [All *.*] JPEG *.JPG PNG *.PNG");
}

}  // namespace
}  // namespace mqhost::testing
