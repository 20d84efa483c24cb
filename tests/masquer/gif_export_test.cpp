// The GIF preview and the template's preview entries on an animated face,
// with the real libraries and Flipreel. Model builds are few: one scene
// serves the export, its repeat under another thread count and the
// template; one more run of masquer-host covers the faults of the tool.
#include <gmock/gmock.h>
#include <omp.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "actions_fixture.h"
#include "gif_probe.h"
#include "run_program.h"

namespace masquer::testing {
namespace {

using flipreel::Bitmap;

constexpr int kSide = 192;
constexpr int kFrames = 12;
constexpr int kStart = 3;

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bitmap ToBitmap(const Image &image) {
  Bitmap b{image.width, image.height,
           std::vector<uint8_t>(static_cast<size_t>(image.width) * image.height * 3)};
  for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i)
    for (int c = 0; c < 3; ++c) b.rgb[i * 3 + c] = image.rgba[i * 4 + c];
  return b;
}

class GifExport : public ActionsFixture {
 protected:
  // 12 frames at 8 a second on the photo at kSide pixels: a smile, an open
  // jaw and a turn, exported from frame 3 at the layer's own size.
  void UseAnimatedScene() {
    const std::string photo = SamplePhoto(folder_, kSide);
    doc_["composition"] = {{"frame_rate", 8}, {"duration", kFrames}};
    Image veil{kSide, kSide, {}};
    for (int i = 0; i < kSide * kSide; ++i) veil.rgba.insert(veil.rgba.end(), {255, 0, 0, 128});
    mqhost::SavePng(folder_ + "veil.png", veil);
    doc_["layers"] = {{{"name", "photo"}, {"file", photo}},
                      {{"name", "veil"}, {"file", "veil.png"}}};
    doc_["effect"]["layer"] = "photo";
    doc_["effect"]["params"] = {{"Face Layer", "photo"},
                                {"Bottom Layer", "photo"},
                                {"Coords", {kSide / 2, kSide / 2}},
                                {"Size", 40},
                                {"Template Width", kSide},
                                {"Template Height", kSide},
                                {"Start template from frame", kStart},
                                {"Zygomatic maj L", {{"keys", {{0, 0}, {5, 80}, {11, 0}}}}},
                                {"Jaw open", {{"keys", {{0, 0}, {6, 50}, {11, 0}}}}},
                                {"OY", {{"keys", {{0, -20}, {11, 20}}}}}};
  }
};

TEST_F(GifExport, TheAnimationBecomesALoopingGifAndATemplateWithPreviews) {
  UseAnimatedScene();
  doc_["dialogs"] = {{"save", {folder_ + "anim.zip"}}};
  Start();
  Image rendered;
  ASSERT_EQ(session_->Render(kStart, &rendered), 0);  // builds the model
  ASSERT_TRUE(session_->state().messages.empty()) << lines_;

  // The export: one GIF in the temporary folder, named by its size, shown
  // as the host's main window's child (the window asked of the utility
  // suite).
  const auto utility = [&] { return session_->state().acquired["AEGP Utility Suite 11"]; };
  const int32_t utilityBefore = utility();
  ASSERT_EQ(session_->Press(Index("Export to GIF..."), 0), 0) << lines_;
  EXPECT_EQ(utility(), utilityBefore + 1);
  EXPECT_EQ(Value("Export to GIF..."), 0);
  const auto &shown = session_->state().viewer_paths;
  ASSERT_EQ(shown.size(), 1u);
  const std::string gif = shown[0];
  const std::string bytes = ReadFile(gif);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(gif, tmp_ + "masquer-preview-" + std::to_string(bytes.size() >> 10) + "KB.gif");
  EXPECT_EQ(TempFiles(),
            std::vector<std::string>{fs::path(gif).filename().string()});  // no frame left

  const auto probe = flipreel::testkit::ProbeGif(gif);
  ASSERT_TRUE(probe.decoded) << probe.report;
  EXPECT_EQ(probe.frameCount, kFrames);
  EXPECT_EQ(probe.loop, "0");
  EXPECT_EQ(probe.width, kSide);
  EXPECT_EQ(probe.height, kSide);
  for (const auto &frame : probe.frames)
    EXPECT_EQ(frame.durationMs, 120);  // 100 / 8 -> 12 hundredths
  // Frame 0 of the GIF is effect frame 3, as Render drew it (over an
  // opaque bottom layer, so flattening changes nothing), up to the GIF's
  // 256 dithered colours.
  EXPECT_GT(flipreel::testkit::Psnr(ToBitmap(rendered), probe.frames[0].pixels), 24.0);
  EXPECT_LT(flipreel::testkit::Psnr(probe.frames[0].pixels, probe.frames[3].pixels),
            60.0);  // it moves

  // The same export on one thread gives the same bytes.
  const int threads = omp_get_max_threads();
  omp_set_num_threads(1);
  ASSERT_EQ(session_->Press(Index("Export to GIF..."), 0), 0);
  omp_set_num_threads(threads);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(ReadFile(shown[1]), bytes);

  // The template: the previews close the archive.
  ASSERT_EQ(session_->Press(Index("Save Template..."), 0), 0) << lines_;
  const auto zip = ProbeZip(folder_ + "anim.zip");
  const auto names = EntryNames(zip);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "preview.png");
  EXPECT_EQ(names.back(), "preview.gif");
  EXPECT_EQ(zip["preview.png_image"]["size"], (nlohmann::json{kSide, kSide}));
  EXPECT_EQ(zip["preview.gif_image"]["frames"], kFrames);
  EXPECT_EQ(zip["preview.gif_image"]["loop"], 0);
  EXPECT_TRUE(UnzipTestPasses(folder_ + "anim.zip"));
  EXPECT_EQ(TempFiles().size(), 1u);  // still only the export's GIF

  // Every frame of the exports started from the working model and gave it
  // back: the start frame renders as before.
  Image again;
  ASSERT_EQ(session_->Render(kStart, &again), 0);
  EXPECT_EQ(again.rgba, rendered.rgba);

  // Without a bottom layer, under a half-transparent red top layer, the
  // still is flattened on white: (255, 0, 0, 128) becomes (255, 126, 126);
  // the avatar library's composite over nothing may leave red at 254.
  session_->Change(Index("Bottom Layer"), mqhost::StreamValue{0}, 0);
  session_->Change(Index("Top Layer"), mqhost::StreamValue{2}, 0);
  session_->state().scene.answers.save.push_back(folder_ + "flat.zip");
  ASSERT_EQ(session_->Press(Index("Save Template..."), 0), 0) << lines_;
  const auto flat = ProbeZip(folder_ + "flat.zip")["preview.png_image"]["first_pixel"];
  ASSERT_EQ(flat.size(), 4u);
  EXPECT_GE(flat[0], 254);
  EXPECT_EQ(flat[1], 126);
  EXPECT_EQ(flat[2], 126);
  EXPECT_EQ(flat[3], 255);
}

// masquer-host copied into a folder of its own, where Flipreel is missing
// or replaced by a program that fails; one run a case, each one press.
TEST_F(GifExport, FailuresOfTheToolOrTheTimingAreReportedAndLeaveNothingBehind) {
  UseAnimatedScene();
  doc_["composition"]["duration"] = 2;
  const std::string bin = folder_ + "bin/";
  fs::create_directory(bin);
  fs::copy_file(MASQUER_HOST_PATH, bin + "masquer-host");
  setenv("LD_LIBRARY_PATH", fs::path(MASQUER_HOST_PATH).parent_path().c_str(), 1);
  const std::string older = "an archive saved before";
  std::ofstream(folder_ + "kept.zip") << older;
  struct FailureCase {
    const char *name;
    const char *tool;  // the stand-in for Flipreel; nullptr: none
    const char *button;
    nlohmann::json frameRate;
    std::string message;
  };
  const FailureCase cases[] = {
      {"missing tool", nullptr, "Export to GIF...", 8,
       "ShowPreviewGIF failed with error -11\nFlipreel cannot be started: " + bin + "Flipreel"},
      {"tool exits with 2", "#!/bin/sh\necho GIFException: failed\nexit 2\n", "Export to GIF...", 8,
       "ShowPreviewGIF failed with error -12\nFlipreel ended with status 2: " + bin + "Flipreel"},
      {"tool writes nothing", "#!/bin/sh\nexit 0\n", "Export to GIF...", 8,
       "ShowPreviewGIF failed with error -12\nFlipreel wrote no GIF at "},
      {"frame rate 0",
       "#!/bin/sh\nexit 0\n",
       "Export to GIF...",
       {{"scale", 1}, {"step", 2}},
       "ShowPreviewGIF failed with error -14\nthe composition's frame rate is below one frame a "
       "second"},
      // The archive fails at its last entry: the file saved before stays.
      {"template without its tool", nullptr, "Save Template...", 8,
       "SaveTemplate failed with error -11\nFlipreel cannot be started: " + bin + "Flipreel"},
  };
  for (const FailureCase &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(bin + "Flipreel");
    if (c.tool) {
      std::ofstream(bin + "Flipreel") << c.tool;
      fs::permissions(bin + "Flipreel", fs::perms::owner_all);
    }
    doc_["composition"]["frame_rate"] = c.frameRate;
    doc_["steps"] = {{{"render", {{"first", 0}, {"count", 1}}}}, {{"press", c.button}}};
    doc_["dialogs"] = {{"save", {folder_ + "kept.zip"}}};
    std::ofstream(folder_ + "scene.json") << doc_.dump();
    // The host's messages go to its standard error.
    const auto run = flipreel::testkit::RunProgram({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1",
                                                    bin + "masquer-host", folder_ + "scene.json",
                                                    "--no-progress"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_TRUE(TempFiles().empty());  // no GIF named or shown, no working file left
    EXPECT_EQ(ReadFile(folder_ + "kept.zip"), older);
  }
  std::set<std::string> left;
  for (const auto &e : fs::directory_iterator(folder_)) left.insert(e.path().filename().string());
  EXPECT_EQ(left.count("kept.zip"), 1u);
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string &n) { return n.rfind("kept.zip.", 0) == 0; }),
            0);
  unsetenv("LD_LIBRARY_PATH");
}

// masquer-host --photo FILE --gif OUT keeps the export as OUT, written whole
// beside it first: a link at OUT is replaced itself and what it pointed to
// stays; the preview in the temporary folder goes. OUT's folder is made
// before the run, and an OUT that no file may replace fails it at once.
TEST_F(GifExport, TheCommandLineKeepsTheGifAsOutAndLeavesNoPreview) {
  const std::string photo = SamplePhoto(folder_, kSide);
  std::ofstream(folder_ + "elsewhere") << "not ours";
  fs::create_symlink(folder_ + "elsewhere", folder_ + "out.gif");
  fs::create_directory(folder_ + "taken.gif");
  struct CliCase {
    std::string photo, out;
    int exitCode;
    std::string message;
  };
  const CliCase cases[] = {
      {photo, folder_ + "out.gif", 0, "masquer-host: wrote " + folder_ + "out.gif"},
      {SourcePath("samples/no-face.png"), folder_ + "made/deeper/out.gif", 1,
       "the effect exported no GIF"},
      {photo, folder_ + "taken.gif", 1,
       "\"" + folder_ + "taken.gif\" is a folder, not a regular file"},
  };
  for (const CliCase &c : cases) {
    SCOPED_TRACE(c.out);
    const auto run = flipreel::testkit::RunProgram({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1",
                                                    MASQUER_HOST_PATH, "--photo", c.photo, "--gif",
                                                    c.out, "--no-progress"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_TRUE(TempFiles().empty());
  }
  EXPECT_FALSE(fs::is_symlink(folder_ + "out.gif"));
  EXPECT_EQ(ReadFile(folder_ + "out.gif").substr(0, 6), "GIF89a");
  EXPECT_TRUE(ReadFile(folder_ + "elsewhere") == "not ours");  // a GIF there would flood the log
  EXPECT_TRUE(fs::is_directory(folder_ + "made/deeper"));
  EXPECT_TRUE(fs::is_empty(folder_ + "taken.gif"));
}

// Slider values far outside their range, as a host may hand them over: the
// start frame is held to the duration before it is converted, a template
// size is refused naming the field. Before any render there is no model,
// and the user is told so.
TEST_F(GifExport, OutOfRangeSlidersAreHeldOrRefusedBeforeAnyConversion) {
  UseAnimatedScene();
  doc_["composition"]["duration"] = 2;
  mqhost::SavePng(folder_ + "strip.png", Pattern(700, 1));
  doc_["layers"].push_back({{"name", "strip"}, {"file", "strip.png"}});
  const double kStripLayer = 3;
  Start();
  ASSERT_EQ(session_->Press(Index("Export to GIF..."), 0), 0);
  EXPECT_TRUE(session_->state().viewer_paths.empty());
  ASSERT_EQ(session_->state().messages.size(), 1u);
  EXPECT_THAT(session_->state().messages[0], ::testing::HasSubstr("no face model to export yet"));

  ASSERT_EQ(session_->Render(0), 0);
  auto &streams = session_->state().streams;
  streams[Index("Start template from frame")].SetConstant(mqhost::StreamValue{1e300});
  ASSERT_EQ(session_->Press(Index("Export to GIF..."), 0), 0) << lines_;
  EXPECT_EQ(session_->state().viewer_paths.size(), 1u);
  for (const char *field : {"Template Width", "Template Height"}) {
    SCOPED_TRACE(field);
    const int32_t index = Index(field);
    const mqhost::StreamValue kept = streams[index].At(0);
    streams[index].SetConstant(mqhost::StreamValue{1e300});
    EXPECT_EQ(session_->Press(Index("Export to GIF..."), 0), -16);
    EXPECT_EQ(session_->state().messages.back(), "ShowPreviewGIF failed with error -16\n\"" +
                                                     std::string(field) +
                                                     "\" is 1e+300: it must be 1 to 10000");
    streams[index].SetConstant(kept);
  }

  // A size within range that scales a layer past the image limits: the
  // bottom layer is refused naming the field and both sizes; a top layer
  // that would end larger than the frame is dropped unscaled, as its fit
  // drops it.
  streams[Index("Template Width")].SetConstant(mqhost::StreamValue{10000});
  streams[Index("Bottom Layer")].SetConstant(mqhost::StreamValue{kStripLayer});
  EXPECT_EQ(session_->Press(Index("Export to GIF..."), 0), -16);
  EXPECT_THAT(session_->state().messages.back(),
              ::testing::StartsWith(
                  "ShowPreviewGIF failed with error -16\n\"Template Width\" 10000 scales the "
                  "\"Bottom Layer\" of 700 x 1 to 36458 x 1 pixels"));
  streams[Index("Bottom Layer")].SetConstant(mqhost::StreamValue{1});
  streams[Index("Top Layer")].SetConstant(mqhost::StreamValue{kStripLayer});
  ASSERT_EQ(session_->Press(Index("Export to GIF..."), 0), 0) << session_->state().messages.back();
  EXPECT_EQ(session_->state().viewer_paths.size(), 2u);
}

}  // namespace
}  // namespace masquer::testing
