// Faults the host injects or meets: interrupted check-outs, missing suites,
// other hosts, a missing project or composition, effects that cannot load.
#include <gmock/gmock.h>

#include <fstream>

#include "cli.h"
#include "host_fixture.h"

namespace mqhost::testing {
namespace {

using ::testing::HasSubstr;

TEST_F(HostFixture, InterruptsLayerCheckoutsAGivenNumberOfTimes) {
  struct Case {
    int interrupts;
    const char *layer_a;
  };
  // With 2 interrupts the third attempt succeeds. With 3, every attempt is interrupted, so the
  // effect gets an error, an empty 0 x 0 world and -1 for each pixel channel.
  const Case cases[] = {
      {0, "layerA attempts=1 err=0 size=3x2/28"},
      {2, "layerA attempts=3 err=0 size=3x2/28"},
      {3, "layerA attempts=3 err=517 size=0x0/0 px=-1,-1,-1,-1"},
  };
  for (const Case &c : cases) {
    doc_["host"] = {{"interrupt_checkouts", c.interrupts}};
    HostSession &s = Start();
    ASSERT_EQ(s.Render(0), PF_Err_NONE);
    EXPECT_THAT(Log(), HasSubstr(c.layer_a)) << c.interrupts;
    EXPECT_EQ(lines_, "") << "every check-out was checked in";
    session_.reset();
  }
}

TEST_F(HostFixture, MissingSuitesFailTheCommandThatNeedsThem) {
  // Only Render needs this suite, so Start succeeds and the render fails with the effect's
  // message.
  doc_["host"] = {{"missing_suites", {"PF World Transform Suite"}}};
  HostSession &s = Start();
  EXPECT_EQ(s.Render(0), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(s.state().messages, std::vector<std::string>{"Not able to acquire AEFX Suite."});
  session_.reset();

  // Global Setup needs the utility suite, so Start itself throws, naming the command, the frame
  // and the error.
  doc_["host"] = {{"missing_suites", {"AEGP Utility Suite"}}};
  try {
    Start();
    FAIL() << "Global Setup must fail";
  } catch (const std::runtime_error &e) {
    EXPECT_STREQ(e.what(),
                 "Global Setup at frame 0 failed with error 516: Not able to acquire AEFX Suite.");
  }
}

TEST_F(HostFixture, ReportsParametersLeftCheckedOutAndSuitesNotReleased) {
  // With Inner at 9, the test effect leaves one parameter checked out and acquires the memory
  // suite once more than it releases it during Render.
  doc_["effect"]["params"]["Inner"] = 9;
  HostSession &s = Start();
  ASSERT_EQ(s.Render(0), PF_Err_NONE);
  EXPECT_EQ(lines_,
            "host: 1 parameter(s) not checked in after Render\n"
            "host: \"AEGP Memory Suite 1\" acquired 1 more time(s) than released during Render\n");
  // The log is cleared so the next check sees only what the About command prints.
  lines_.clear();
  ASSERT_EQ(s.Send(PF_Cmd_ABOUT, 0), PF_Err_NONE);
  // The leak is reported after Render only; the About command adds just the effect's message.
  EXPECT_EQ(lines_, "TestFx: TestFx 1.0\n") << "a leak is reported once";
  // The host checked the leftover parameter back in by itself.
  EXPECT_TRUE(s.state().checked_out.empty()) << "the host takes its worlds back";
}

TEST_F(HostFixture, OtherHostsNegotiatePixelFormatsOrKeepTheOptionsButton) {
  // Under this application id, the effect clears the pixel-format list once, adds one 8-bit BGRA
  // format and keeps its options button.
  doc_["host"] = {{"appl_id", "PPro"}};
  HostSession &editor = Start();
  EXPECT_EQ(editor.state().pixel_format_clears, 1);
  EXPECT_EQ(editor.state().pixel_formats, std::vector<int32_t>{PrPixelFormat_BGRA_4444_8u});
  EXPECT_EQ(editor.state().options_button_name, " Load image...  ");
  session_.reset();

  // Under this id, no formats are negotiated and the options button has no name.
  doc_["host"] = {{"appl_id", "PrMr"}};
  HostSession &browser = Start();
  EXPECT_EQ(browser.state().pixel_format_clears, 0);
  EXPECT_EQ(browser.state().options_button_name, "");
}

TEST_F(HostFixture, DoDialogFailsWithoutAnActiveComposition) {
  doc_["dialogs"] = {{"open", {"face.png"}}};
  // Without an active composition the import is refused, and the scene keeps its two layers.
  doc_["host"] = {{"active_comp", false}};
  HostSession &s = Start();
  EXPECT_EQ(s.DoDialog(0), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(s.state().layers.size(), 2u);
}

TEST_F(HostFixture, OutputLargerThanTheInputIsCopiedIntoItsCorner) {
  // The output world is 2 wider and 1 taller than the 5 x 4 input, so 7 x 5.
  doc_["host"] = {{"output_extra", {2, 1}}};
  doc_["effect"]["params"]["Amount"] = 0;
  HostSession &s = Start();
  Image out;
  ASSERT_EQ(s.Render(0, &out), PF_Err_NONE);
  ASSERT_EQ(out.width, 7);
  ASSERT_EQ(out.height, 5);
  Image face = Pattern(5, 4, 100);
  // Byte 0 is the red of pixel (0, 0), which comes from the input.
  EXPECT_EQ(out.rgba[0], face.rgba[0]);
  // Byte 4 x 6 + 3 = 27 is the alpha of pixel (6, 0), past the input's last column, 4.
  EXPECT_EQ(out.rgba[4 * 6 + 3], 0) << "outside the input the world stays transparent";
}

TEST_F(HostFixture, ARenderCountPastTheEndStopsAtTheLastFrame) {
  // Frame 2 plus INT32_MAX frames is past any int; the run stops at the composition's last frame,
  // 2, instead.
  doc_["steps"] = {{{"render", {{"first", 2}, {"count", INT32_MAX}}}}};
  HostSession &s = Start();
  // Clearing drops the setup entries, so the log starts with this step's first render.
  ClearLog();
  s.RunSteps();
  EXPECT_THAT(Log(), ::testing::StartsWith("render t=2 "));
  EXPECT_THAT(Log(), ::testing::Not(HasSubstr("render t=3 ")));
}

TEST_F(HostFixture, ValuesThatAreNotFiniteStayOutOfTheStreams) {
  // The effect doubles "Where" through the stream suite: past the doubles'
  // range the host refuses the value and keeps the one it had.
  doc_["effect"]["params"]["Where"] = {1e308, 1};
  doc_["dialogs"] = {{"yes_no", {true}}};
  HostSession &s = Start();
  // Doubling 1e308 goes past the largest double, so the stream suite refuses the value and the
  // press fails.
  EXPECT_EQ(s.Press(s.ParamIndex("Press"), 0), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_THAT(Log(), HasSubstr("scale err=516 "));
  EXPECT_EQ(s.state().streams[s.ParamIndex("Where")].At(0)[0], 1e308);
}

TEST_F(HostFixture, AWorldBeyondTheLimitsFailsTheRenderWithAMessage) {
  // The input is kMaxSide wide, and one extra output column makes the output world one past the
  // limit: 30001 x 1 in the message.
  SavePng(dir_ + "/wide.png", Pattern(kMaxSide, 1, 0));
  doc_["layers"][0]["file"] = "wide.png";
  doc_["host"] = {{"output_extra", {1, 0}}};
  HostSession &s = Start();
  try {
    s.Render(0);
    FAIL() << "an output world wider than the limit was made";
  } catch (const std::runtime_error &e) {
    EXPECT_THAT(e.what(), HasSubstr("30001 x 1 pixels"));
  }
}

TEST_F(HostFixture, SliderValuesOutsideTheirRangeAreRefusedNamingTheField) {
  // 1e308 is far out of range; -1000.5 and 1000.5 are each half a unit past a bound.
  for (double amount : {1e308, -1000.5, 1000.5}) {
    doc_["effect"]["params"]["Amount"] = amount;
    try {
      Start();
      FAIL() << amount << " was taken";
    } catch (const std::runtime_error &e) {
      EXPECT_THAT(e.what(),
                  HasSubstr("effect.params.Amount (\"Amount\") must lie within -1000 to 1000"));
    }
  }
  // A keyframe out of range is also refused, even though the first key is within range.
  doc_["effect"]["params"]["Amount"] = {{"keys", {{0, 50}, {2, 1e300}}}};
  EXPECT_THROW(Start(), std::runtime_error);
}

TEST_F(HostFixture, TheTestEffectChecksItsOwnInputs) {
  // An amount beyond the slider's range, and times near the end of the
  // longest time line, where later times no longer fit a time value.
  doc_["effect"]["params"]["Amount"] = 150;
  // One frame is 1000000 time units, so frame 2146 starts at 2,146,000,000, close to INT32_MAX
  // (2,147,483,647).
  doc_["composition"] = {{"frame_rate", {{"scale", 1}, {"step", 1000000}}}, {"duration", 2147}};
  HostSession &s = Start();
  // The effect refuses 150 before sampling anything, so no amount@half line is logged.
  EXPECT_EQ(s.Render(2146), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(s.state().messages, std::vector<std::string>{"amount above 100 or not a number"});
  EXPECT_THAT(Log(), ::testing::Not(HasSubstr("amount@half")));
}

TEST_F(HostFixture, ALayerFileCutShortIsRefusedNamingIt) {
  // 288 bytes of a JPEG whose header claims 8000 x 8000 pixels: the host reads
  // layers with the face library's rules, so it is an error, not a picture.
  const std::string cut = dir_ + "/cut.jpg";
  std::filesystem::copy_file(TEST_DATA_DIR "/visagekit/data/jpg_claim8000_sosonly.jpg", cut);
  doc_["layers"][0]["file"] = "cut.jpg";
  try {
    Start().Render(0);
    FAIL() << "a cut JPEG was read as an image";
  } catch (const std::runtime_error &e) {
    // The error names the file and says it is not readable.
    EXPECT_THAT(e.what(), HasSubstr("cut.jpg"));
    EXPECT_THAT(e.what(), HasSubstr("not a readable"));
  }
}

TEST_F(HostFixture, RelativePathsJoinTheScenesFolderAndFrameFoldersAreMade) {
  doc_["output"] = {{"frames", "new/deeper/f%d.png"}};
  doc_["dialogs"] = {{"save", {"out/template"}}};
  std::ofstream(dir_ + "/scene.json") << doc_.dump();
  const std::filesystem::path working = std::filesystem::current_path();
  // Loaded by a bare file name from inside the folder, the scene keeps its relative names as
  // written.
  std::filesystem::current_path(dir_);
  const Scene here = LoadScene("scene.json");
  // The working folder is restored before anything else runs.
  std::filesystem::current_path(working);
  EXPECT_EQ(here.output_frames, "new/deeper/f%d.png");
  EXPECT_EQ(here.answers.save, std::deque<std::string>{"out/template"});
  // Loaded by a full path, the same name is joined to that path's folder.
  EXPECT_EQ(LoadScene(dir_ + "/scene.json").output_frames, dir_ + "/new/deeper/f%d.png");

  doc_["output"] = {{"frames", dir_ + "/new/deeper/f%d.png"}};
  // An absolute frames pattern is used as is, and rendering frame 0 creates the folders it needs.
  Start().Render(0);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/new/deeper/f0.png"));
}

TEST(CommandLine, ExitCodesTellSuccessFailureAndMisuse) {
  char tmpl[] = "/tmp/effect-host-cli-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  SavePng(dir + "/face.png", Pattern(5, 4, 100));
  nlohmann::json doc = {{"composition", {{"duration", 2}}},
                        {"layers", {{{"name", "face"}, {"file", "face.png"}}}},
                        {"effect", {{"plugin", TEST_EFFECT_PATH}, {"layer", "face"}}},
                        {"output", {{"frames", "f%02d.png"}}}};
  std::ofstream(dir + "/scene.json") << doc.dump();
  // bad.json is the same scene with a plugin file that does not exist.
  doc["effect"]["plugin"] = dir + "/none.so";
  std::ofstream(dir + "/bad.json") << doc.dump();
  struct Case {
    std::vector<std::string> args;
    int exit_code;
  };
  // The exit code is 0 for success, 1 for a run that fails because a scene or plugin cannot be
  // loaded, and 2 for arguments the command line refuses; --help succeeds.
  const Case cases[] = {
      {{dir + "/scene.json", "--no-progress"}, 0},
      {{dir + "/bad.json", "--no-progress"}, 1},
      {{dir + "/missing.json"}, 1},
      {{"--photo", dir + "/face.png"}, 2},
      {{}, 2},
      {{dir + "/scene.json", "--bogus"}, 2},
      {{"--help"}, 0},
  };
  for (const Case &c : cases) {
    // argv[0] is the program name, as a shell would pass it.
    std::vector<std::string> args = {"masquer-host"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char *> argv;
    // The pointers stay valid because args outlives the call.
    for (auto &a : args) argv.push_back(a.data());
    EXPECT_EQ(RunCommandLine(static_cast<int>(argv.size()), argv.data()), c.exit_code)
        << ::testing::PrintToString(c.args);
  }
  // With duration 2 and 'f%02d.png', the first case wrote frame 1 as f01.png.
  EXPECT_TRUE(std::filesystem::exists(dir + "/f01.png"));
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, HelpGoesToStandardOutputAndMisuseToStandardError) {
  const struct {
    const char *arg;
    int exit_code;
    bool usage_on_stdout;
  } cases[] = {{"--help", 0, true}, {"--bogus", 2, false}};
  for (const auto &c : cases) {
    std::string program = "masquer-host", arg = c.arg;
    char *argv[] = {program.data(), arg.data()};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int code = RunCommandLine(2, argv);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.exit_code) << c.arg;
    // Usage goes to standard output for --help and to standard error for misuse; the other stream
    // stays empty.
    EXPECT_THAT(c.usage_on_stdout ? out : err, ::testing::StartsWith("usage: masquer-host"))
        << c.arg;
    EXPECT_EQ(c.usage_on_stdout ? err : out, "") << c.arg;
  }
}

}  // namespace
}  // namespace mqhost::testing
