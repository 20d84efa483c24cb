// The template archive through masquer-host scenes without a face (no
// model, so no preview entries; those are checked with the GIF export).
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "actions_fixture.h"

namespace masquer::testing {
namespace {

// Each test edits doc_ and calls Save, which runs one whole session and closes it, so every case
// starts a new session from the document as it then stands. The archive is then read through the
// probe JSON.
class TemplateArchive : public ActionsFixture {
 protected:
  // The pattern scene comes first; the tests then replace the layers and parameters in doc_.
  void SetUp() override {
    ActionsFixture::SetUp();
    UsePatternScene();
  }
  // Starts a session, renders frame 0 and presses "Save Template..." with
  // `chosen` as the save dialog's answer; returns the command's result.
  PF_Err Save(const std::string &chosen) {
    // This is the only queued answer of the save dialog, written before Start so the new session
    // holds it.
    doc_["dialogs"] = {{"save", {chosen}}};
    Start();
    // Frame 0 is drawn before the press; its result is not checked.
    session_->Render(0);
    const PF_Err err = session_->Press(Index("Save Template..."), 0);
    // The button reads 0 again after its press.
    EXPECT_EQ(Value("Save Template..."), 0);
    // The names are read while the session is still open, because Close comes next.
    const auto sliders = MuscleSliderNames();
    sliderNames_ = std::set<std::string>(sliders.begin(), sliders.end());
    Close();
    return err;
  }
  std::set<std::string> sliderNames_;  // the effect's muscle sliders, from the last session

  // Entries whose whole text is known.
  void ExpectTexts(const nlohmann::json &probe,
                   std::initializer_list<std::pair<const char *, std::string>> texts) {
    for (const auto &[name, text] : texts) EXPECT_EQ(EntryText(probe, name), text) << name;
  }
  std::vector<std::string> Lines(const nlohmann::json &probe, const std::string &name) {
    std::vector<std::string> lines;
    std::string text = EntryText(probe, name);
    // Only lines ending in '\n' are kept, and a '\r' before the newline stays in the line. For
    // "a\r\nb", the result is {"a\r"}.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(text.substr(at, end - at));
    return lines;
  }
};

TEST_F(TemplateArchive, EntriesFollowTheSwitchesInTheirFixedOrder) {
  struct SwitchCase {
    bool baby, teeth, correction;
    double point40y;  // the grid's one value; 1e-50 is 0 as the float a mask takes
    bool grid;        // alpha entries expected
  };
  // Grid entries are expected only where "Point40 Y" is nonzero as a float. 0.5 gives them
  // whatever the other switches are, while 0.0 and 1e-50 give none.
  const SwitchCase cases[] = {
      {false, false, false, 0.0, false}, {true, false, false, 0.0, false},
      {false, true, true, 0.0, false},   {true, true, true, 0.5, true},
      {false, false, false, 0.5, true},  {false, false, false, 1e-50, false},
  };
  // One 20 x 10 pattern is the effect layer, the bottom layer and the face alpha layer, so the
  // template size equals the layer size and nothing is scaled.
  mqhost::SavePng(folder_ + "small.png", Pattern(20, 10));
  doc_["layers"] = {{{"name", "small"}, {"file", "small.png"}}};
  doc_["effect"]["layer"] = "small";
  for (const SwitchCase &c : cases) {
    SCOPED_TRACE(::testing::Message() << "baby " << c.baby << " teeth " << c.teeth << " correction "
                                      << c.correction << " grid " << c.point40y);
    doc_["effect"]["params"] = {{"Template Width", 20},
                                {"Template Height", 10},
                                {"Bottom Layer", "small"},
                                {"Baby face", c.baby},
                                {"Don't replace teeth", c.teeth},
                                {"Apply Correction Color", c.correction},
                                {"Correction color", {255, 220, 200}},
                                {"Face Alpha Layer", "small"},
                                {"Point40 Y", c.point40y},
                                {"Jaw open", {{"keys", {{0, 0}, {2, 50}}}}}};
    // "t" has no extension; the archive is expected as "t.zip".
    ASSERT_EQ(Save(folder_ + "t"), 0);
    const std::string archive = folder_ + "t.zip";
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_TRUE(UnzipTestPasses(archive));
    const nlohmann::json probe = ProbeZip(archive);
    ASSERT_TRUE(probe.contains("entries")) << probe.dump();
    EXPECT_TRUE(probe["bad_crc"].is_null());

    // The names, with the per-slider block checked apart.
    std::vector<std::string> names = EntryNames(probe);
    std::vector<std::string> muscles;
    std::vector<std::string> others;
    // Per-slider names start with "muscles\\", but the two named series do too. They go to others
    // so that others can be compared with the fixed list below.
    for (const auto &n : names)
      (n.rfind("muscles\\", 0) == 0 && n != "muscles\\furrowintensity" &&
               n != "muscles\\totalamount"
           ? muscles
           : others)
          .push_back(n);
    // The fixed order is version, the optional alpha pair, the optional color.txt, frame and size
    // entries, the two muscle series, both layers, the optional flags, then six facepos entries.
    std::vector<std::string> expected = {"version"};
    if (c.grid) expected.insert(expected.end(), {"alpha.png", "alpha.grd"});
    if (c.correction) expected.push_back("color.txt");
    expected.insert(expected.end(), {"framecount", "firstframe", "fps", "width", "height",
                                     "muscles\\furrowintensity", "muscles\\totalamount",
                                     "bottomlayer", "toplayer"});
    if (c.baby) expected.push_back("baby_face");
    if (c.teeth) expected.push_back("dont_replace_teeth");
    expected.insert(expected.end(), {"facepos\\coords", "facepos\\ox", "facepos\\oy", "facepos\\oz",
                                     "facepos\\perspective", "facepos\\size"});
    EXPECT_EQ(others, expected);
    // The muscle block must sit right after "muscles\\totalamount". With 56 sliders, "bottomlayer"
    // is at first + 57.
    const auto first = std::find(names.begin(), names.end(), "muscles\\totalamount");
    ASSERT_NE(first, names.end());
    EXPECT_EQ(*(first + 1 + static_cast<long>(muscles.size())),
              "bottomlayer");  // one block, in place
    ASSERT_EQ(muscles.size(), 56u);
    ASSERT_EQ(sliderNames_.size(), 56u);
    // Names read "muscles\\<index> <slider>". substr(8) skips the 8 characters of "muscles\\", the
    // indices must rise, and each name must be an effect slider with three lines, one per frame.
    int previous = -1;
    for (const auto &m : muscles) {
      const size_t space = m.find(' ');
      const int index = std::stoi(m.substr(8, space - 8));
      EXPECT_GT(index, previous) << m;
      previous = index;
      EXPECT_TRUE(sliderNames_.count(m.substr(space + 1))) << m;
      EXPECT_EQ(Lines(probe, m).size(), 3u) << m;
    }

    // Contents.
    ExpectTexts(probe, {{"version", "1.0"},
                        {"framecount", "3"},
                        {"firstframe", "0\r\n"},
                        {"fps", "24"},
                        {"width", "20"},
                        {"height", "10"}});
    for (const char *series :
         {"muscles\\furrowintensity", "muscles\\totalamount", "facepos\\coords", "facepos\\ox",
          "facepos\\oy", "facepos\\oz", "facepos\\perspective", "facepos\\size"})
      EXPECT_EQ(Lines(probe, series).size(), 3u) << series;
    EXPECT_EQ(Lines(probe, "muscles\\furrowintensity")[0], "1.000000");
    for (const auto &m : muscles) {
      if (m.find("Jaw open") != std::string::npos) {
        // "Jaw open" is keyed 0 at frame 0 and 50 at frame 2, so frame 1 interpolates to 25. The
        // entry holds each value divided by 100: 0, 0.25, 0.5.
        EXPECT_EQ(Lines(probe, m), (std::vector<std::string>{"0.000000", "0.250000", "0.500000"}));
      }
    }
    // With a switch off, each of these is compared with "", matching its absence from the names
    // checked above.
    EXPECT_EQ(EntryText(probe, "color.txt"), c.correction ? "255 220 200\r\nR G B\r\n" : "");
    EXPECT_EQ(EntryText(probe, "baby_face"), c.baby ? "1\n" : "");
    EXPECT_EQ(EntryText(probe, "dont_replace_teeth"), c.teeth ? "1\n" : "");
    if (c.grid) {
      const std::string grid = EntryText(probe, "alpha.grd");
      // The grid is a "66" header plus 66 point lines, so 67 newlines. One line is the point 0,
      // 0.5 from "Point40 Y".
      EXPECT_EQ(grid.substr(0, 4), "66\r\n");
      EXPECT_NE(grid.find("\r\n0.000000 0.500000\r\n"), std::string::npos);
      EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 67);
    }

    // Layer records: a 128-byte header, then the RGBA pixels; no top layer.
    for (const auto &e : probe["entries"]) {
      // Every entry is deflated (zip method 8) and carries the first entry's time stamp.
      EXPECT_EQ(e["compress_type"], 8) << e["name"];
      EXPECT_EQ(e["date_time"], probe["entries"][0]["date_time"]) << e["name"];
      if (e["name"] == "bottomlayer") {
        // There is one record per frame, each a 128-byte header plus 20 × 10 × 4 = 800 pixel
        // bytes: 3 × 928.
        EXPECT_EQ(e["size"], 3 * (128 + 800));
        const std::string head = Latin1(e["head"]);
        // The header text is "0 20 10 800" followed by zero bytes up to 128. find_first_not_of
        // from 11 proves the rest is all zero.
        EXPECT_EQ(head.substr(0, 12), std::string("0 20 10 800\0", 12));
        EXPECT_EQ(head.find_first_not_of('\0', 11), std::string::npos);
        const std::string text = Latin1(e["text"]);
        EXPECT_EQ(text.substr(128, 8),
                  std::string("\0\0\x5a\xff\x07\0\x5a\xff", 8));  // pixels (0,0), (1,0)
        // Offset 928 = 128 + 800 is where the second record's header starts, and it begins with
        // its frame number 1.
        EXPECT_EQ(text.substr(928, 2), "1 ");
      }
      if (e["name"] == "toplayer") {
        // No "Top Layer" is set, yet the entry exists with no bytes.
        EXPECT_EQ(e["size"], 0);
      }
    }
    // Each save leaves no temporary file behind.
    EXPECT_TRUE(TempFiles().empty());
  }
}

// A 640 x 480 layer saved as a 320 x 240 template halves the scale. Coords 320, 240 become about
// 160, 120 and "Size" 64 becomes about 32, while OX 120 and OZ -400 are written as 89 and -360,
// not halved.
TEST_F(TemplateArchive, ScaledTemplateScalesPositionSizeAndLayers) {
  mqhost::SavePng(folder_ + "wide.png", Pattern(640, 480));
  doc_["layers"] = {{{"name", "wide"}, {"file", "wide.png"}}};
  doc_["effect"]["layer"] = "wide";
  doc_["composition"]["duration"] = 1;
  doc_["effect"]["params"] = {{"Template Width", 320},
                              {"Template Height", 240},
                              {"Bottom Layer", "wide"},
                              {"Coords", {320, 240}},
                              {"Size", 64},
                              {"OX", 120},
                              {"OZ", -400}};
  ASSERT_EQ(Save(folder_ + "scaled.zip"), 0);
  const nlohmann::json probe = ProbeZip(folder_ + "scaled.zip");
  ExpectTexts(probe, {{"width", "320"},
                      {"height", "240"},
                      {"facepos\\coords", "160.000050 120.000050\n"},
                      {"facepos\\size", "32.000010\n"},
                      {"facepos\\ox", "89.000000\n"},
                      {"facepos\\oz", "-360.000000\n"}});
  for (const auto &e : probe["entries"])
    if (e["name"] == "bottomlayer") {
      // There is one frame (duration 1): 128 header bytes plus 320 × 240 × 4 = 307200 pixel bytes,
      // and that count also ends the header text.
      EXPECT_EQ(e["size"], 128 + 320 * 240 * 4);
      EXPECT_EQ(Latin1(e["head"]).substr(0, 17), std::string("0 320 240 307200\0", 17));
    }
}

// The records hold every layer at the template's scale: a layer that the
// scale takes past the image limits is refused naming the field and both
// sizes, and the archive saved before stays; one at the limit is written.
TEST_F(TemplateArchive, LayersScaledPastTheImageLimitsAreRefusedNamingTheField) {
  // "small" is the effect layer, so the scale is width / 20 and height / 10. Width 10000 scales by
  // 500: "strip" 80 becomes 40000, past 32768, while "edge" 65 becomes 32500, which fits.
  mqhost::SavePng(folder_ + "small.png", Pattern(20, 10));
  mqhost::SavePng(folder_ + "strip.png", Pattern(80, 1));
  mqhost::SavePng(folder_ + "edge.png", Pattern(65, 1));
  mqhost::SavePng(folder_ + "column.png", Pattern(1, 40));
  mqhost::SavePng(folder_ + "square.png", Pattern(40, 20));
  doc_["layers"] = {{{"name", "small"}, {"file", "small.png"}},
                    {{"name", "strip"}, {"file", "strip.png"}},
                    {{"name", "edge"}, {"file", "edge.png"}},
                    {{"name", "column"}, {"file", "column.png"}},
                    {{"name", "square"}, {"file", "square.png"}}};
  doc_["effect"]["layer"] = "small";
  doc_["composition"]["duration"] = 1;
  const std::string older = "an archive saved before";
  struct SizeCase {
    int width, height;
    const char *bottom, *top;
    std::string note;  // "" when the archive is written
  };
  // "column" 40 rows × 1000 gives 40000. "square" becomes 20000 x 20000: each side fits, but
  // 400000000 pixels exceed 268435456.
  const SizeCase cases[] = {
      {10000, 10, "strip", "small",
       "\"Template Width\" 10000 scales the \"Bottom Layer\" of 80 x 1 to 40000 x 1 pixels"},
      {20, 10000, "small", "column",
       "\"Template Height\" 10000 scales the \"Top Layer\" of 1 x 40 to 1 x 40000 pixels"},
      {10000, 10000, "square", "small",
       "\"Template Width\" 10000 and \"Template Height\" 10000 scale the \"Bottom Layer\" of 40 x "
       "20 to 20000 x 20000 pixels"},
      {10000, 10, "edge", "small", ""},
  };
  for (const SizeCase &c : cases) {
    SCOPED_TRACE(c.note);
    // kept.zip is rewritten with the marker before each case, so a refused save is seen to leave
    // the file untouched.
    std::ofstream(folder_ + "kept.zip") << older;
    doc_["effect"]["params"] = {{"Template Width", c.width},
                                {"Template Height", c.height},
                                {"Bottom Layer", c.bottom},
                                {"Top Layer", c.top}};
    if (!c.note.empty()) {
      // A refused save returns -16 and logs the step's error, the case's note and the limits.
      EXPECT_EQ(Save(folder_ + "kept.zip"), -16);
      EXPECT_NE(lines_.find("SaveTemplate failed with error -16\n" + c.note +
                            ": an image holds at most 32768 pixels a side and 268435456 in all"),
                std::string::npos)
          << lines_;
      std::ifstream kept(folder_ + "kept.zip");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), older);
      continue;
    }
    ASSERT_EQ(Save(folder_ + "kept.zip"), 0) << lines_;
    const nlohmann::json probe = ProbeZip(folder_ + "kept.zip");
    for (const auto &e : probe["entries"]) {
      if (e["name"] == "bottomlayer") {
        // 32500 × 1 × 4 = 130000 pixel bytes in the header.
        EXPECT_EQ(Latin1(e["head"]).substr(0, 17), std::string("0 32500 1 130000\0", 17));
      }
    }
  }
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(TemplateArchive, ChosenPathRulesAndFailedSavesLeaveNoHalfArchive) {
  fs::create_directories(folder_ + "my.folder");
  fs::create_directories(folder_ + "taken.zip");  // a folder where the archive should go
  std::ofstream(folder_ + "old.zip") << "an older file";
  ASSERT_EQ(mkfifo((folder_ + "pipe.zip").c_str(), 0600), 0);  // no file: never replaced
  struct PathCase {
    std::string chosen, written;
    PF_Err result;
  };
  // "plain" gets ".zip" appended, while "noext" inside my.folder is written exactly as chosen. The
  // 260-character name gives -15; places where no file can be put give -11.
  const PathCase cases[] = {
      {folder_ + "plain", folder_ + "plain.zip", 0},
      {folder_ + "my.folder/noext", folder_ + "my.folder/noext", 0},
      {folder_ + "old.zip", folder_ + "old.zip", 0},  // replaced
      {folder_ + std::string(260, 'x'), "", -15},     // refused whole, never cut
      {folder_ + "taken.zip", "", -11},               // cannot be put in place
      {folder_ + "pipe.zip", "", -11},
      {folder_ + "missing/t.zip", "", -11},
  };
  for (const PathCase &c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(Save(c.chosen), c.result);
    if (c.result == 0) {
      EXPECT_TRUE(UnzipTestPasses(c.written));
    } else {
      EXPECT_NE(lines_.find("SaveTemplate failed with error " + std::to_string(c.result)),
                std::string::npos);
    }
  }
  // The failed saves changed neither the folder nor the pipe that stood in the archive's place.
  EXPECT_TRUE(fs::is_directory(folder_ + "taken.zip"));
  EXPECT_TRUE(fs::is_empty(folder_ + "taken.zip"));
  EXPECT_EQ(fs::status(folder_ + "pipe.zip").type(), fs::file_type::fifo);
  // The fixture's own files plus everything this test made or wrote.
  std::set<std::string> expected = {"bg.png",    "top.png",   "settings.reg", "pattern.png",
                                    "tmp",       "my.folder", "taken.zip",    "old.zip",
                                    "plain.zip", "pipe.zip"};
  // A private node with the numbers of /dev/null, where the system lets us
  // make one: the device itself must stay.
  if (mknod((folder_ + "null.zip").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
    // Saving onto the character device fails with -11, and the node is still a character device
    // afterwards.
    EXPECT_EQ(Save(folder_ + "null.zip"), -11);
    EXPECT_EQ(fs::status(folder_ + "null.zip").type(), fs::file_type::character);
    expected.insert("null.zip");
  }
  // Nothing but the archives and the fixtures: no temporary archive left.
  std::set<std::string> left;
  // The whole listing is compared, so any stray temporary archive in folder_ fails the test.
  for (const auto &e : fs::directory_iterator(folder_)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, expected);
  EXPECT_TRUE(TempFiles().empty());
}

}  // namespace
}  // namespace masquer::testing
