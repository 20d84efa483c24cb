// VSK_LoadExpressionDefinition and its release exports on small data
// folders, with the real Sculptlib and visagekit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "library_state.h"
#include "muscle_fixture.h"
#include "puppet_lib/puppet_lib.h"
#include "test_support.h"

namespace puppet {
namespace {

namespace fs = std::filesystem;
using puppet_test::FixtureRecord;

// The generated head's region-0 vertex count, with Sculptlib started on the
// generated data (its base heads bound the records' vertex indices).
int32_t HeadVertexCount() {
  static const int32_t count = [] {
    int32_t n = 0;
    EXPECT_EQ(VSK_InitSculpt(puppet_test::SculptRes().c_str()), 0);
    EXPECT_EQ(VSK_GetBaseHeadNumVertices(0, &n), 0);
    return n;
  }();
  return count;
}

// A data folder <scratch>/Sculpt_res/ with expr/ and ../furrows/, made the
// library's data path. The deformation models have three face vertices,
// fewer than the head they act on.
class DefinitionFolder {
 public:
  DefinitionFolder() : root_(puppet_test::ScratchFolder()), res_(root_ / "Sculpt_res") {
    EXPECT_GT(HeadVertexCount(), 3);
    LibraryForInit().DataPath = res_.string();  // no trailing separator
    puppet_test::WriteExpressionFile(res_ / "expr/jaw.bin",
                                     {{{2, 1, 1}, {4, 2, 2}, {6, 3, 3}}, {{8, 1, 1}}, {}});
    puppet_test::WriteExpressionFile(res_ / "expr/jaw_neg.bin",
                                     {{{2, 1, 1}, {4, 2, 2}, {6, 3, 3}}});
    puppet_test::WriteText(res_ / "smile.hf", "3\n2.5 0.25\n0 1\n1 0.5\n");
    const VSK_IMAGEHANDLE image = puppet_test::MakeImage(8, 6, {10, 20, 30, 200});
    fs::create_directories(root_ / "furrows");
    EXPECT_EQ(VSK_SaveImageToFile(image, (root_ / "furrows/smile.png").string().c_str()), 0);
    VSK_FreeImage(image);
    puppet_test::WriteGridFile(root_ / "furrows/smile.grd", 70);
  }

  // Jaw open (exactly and within a longer name), two one-sided smiles that
  // share a head field and a furrow image, and a bare record.
  std::vector<FixtureRecord> Records() const {
    FixtureRecord jaw;
    jaw.name = "Jaw open";
    jaw.deformation = "jaw.bin";
    jaw.deformationNegative = "jaw_neg.bin";
    FixtureRecord wide = jaw;
    wide.name = "Big Jaw open wide";
    wide.deformationNegative.clear();
    FixtureRecord smileL;
    smileL.name = "Smile L";
    smileL.headField = "smile.hf";
    smileL.furrows = "smile.png";
    smileL.skin = "2";
    FixtureRecord smileR = smileL;
    smileR.name = "Smile R";
    FixtureRecord bare;
    bare.name = "Bare";
    return {jaw, wide, smileL, smileR, bare};
  }

  std::string Write(const std::vector<FixtureRecord> &records) const {
    const fs::path xml = root_ / "muscles/muscles.xml";
    puppet_test::WriteText(xml, puppet_test::MuscleXml(records));
    return xml.string();
  }

  const fs::path &Res() const { return res_; }
  const fs::path &Root() const { return root_; }

 private:
  fs::path root_;
  fs::path res_;
};

std::vector<TVector3f> Vertices(TModelHandle model, int32_t region) {
  int32_t n = 0;
  EXPECT_EQ(VSK_GetModelNumVertices(model, region, &n), 0);
  std::vector<TVector3f> out(static_cast<size_t>(n));
  VSK_GetModelRegionVertices(model, region, out.data());
  return out;
}

// The handles the next `count` new models would get.
std::vector<TModelHandle> LowestFreeModelSlots(size_t count) {
  std::vector<TModelHandle> slots(count, -1);
  for (TModelHandle &slot : slots) EXPECT_EQ(VSK_InitModel(&slot, 1), 0);
  for (const TModelHandle slot : slots) VSK_FreeModel(slot);
  return slots;
}

bool ModelIsLive(TModelHandle model) {
  int32_t regions = 0;
  return VSK_GetModelNumRegions(model, &regions) == 0;
}

TEST(LoadDefinitions, LoadsEveryFileARecordNames) {
  DefinitionFolder folder;
  const std::string xml = folder.Write(folder.Records());
  void *definitions = nullptr;
  int32_t count = -1;
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), 0);
  ASSERT_EQ(count, 5);
  auto *records = static_cast<MuscleDefinition *>(definitions);

  // Both names holding "Jaw open" halve x of every region of the positive
  // model; the negative one stays as read.
  for (int i : {0, 1}) {
    const auto face = Vertices(records[i].deformation, 0);
    ASSERT_EQ(face.size(), 3u);
    EXPECT_EQ(face[0].x, 1.0f);
    EXPECT_EQ(face[2].x, 3.0f);
    EXPECT_EQ(face[2].y, 3.0f);
    EXPECT_EQ(Vertices(records[i].deformation, 1)[0].x, 4.0f);
  }
  EXPECT_EQ(Vertices(records[0].deformationNegative, 0)[0].x, 2.0f);

  // The furrow image with the first 66 of its grid's 70 points.
  const MuscleDefinition &smile = records[2];
  ASSERT_NE(smile.furrowImage, VSK_NO_IMAGE);
  EXPECT_EQ(puppet_test::Width(smile.furrowImage), 8);
  EXPECT_EQ(smile.furrowGrid[65].x, 65);
  EXPECT_EQ(smile.furrowGrid[65].y, 130);

  // The head field: index 2.5 writes entry 3; the second record shares it.
  EXPECT_EQ(smile.headField[3], 0.25f);
  EXPECT_EQ(smile.headField[0], 1.0f);
  EXPECT_EQ(smile.headField[1], 0.5f);
  EXPECT_EQ(std::memcmp(records[3].headField, smile.headField, sizeof smile.headField), 0);
  EXPECT_NE(records[3].furrowImage, smile.furrowImage);

  // A record without furrow image keeps -1 and is not freed.
  EXPECT_EQ(records[4].furrowImage, VSK_NO_IMAGE);

  const TModelHandle jawModel = records[0].deformation;
  const TModelHandle jawNegative = records[0].deformationNegative;
  const VSK_IMAGEHANDLE smileImage = smile.furrowImage;
  EXPECT_EQ(VSK_FreeExpressionDefinition(definitions, count), 0);
  EXPECT_FALSE(ModelIsLive(jawModel));
  EXPECT_FALSE(ModelIsLive(jawNegative));
  EXPECT_EQ(puppet_test::Width(smileImage), 0);
}

TEST(LoadDefinitions, AFileWithoutRecordsGivesAnEmptyArray) {
  DefinitionFolder folder;
  const std::string xml = folder.Write({});
  void *definitions = nullptr;
  int32_t count = -1;
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_NE(definitions, nullptr);
  EXPECT_EQ(VSK_DeleteExpressionDefinition(definitions), 0);
  EXPECT_EQ(VSK_SaveExpressionDefinition(), 0);
}

// Each case breaks one thing of the full set; the load fails with the code
// shown, hands out nothing and leaves no model or image loaded.
TEST(LoadDefinitions, AFailedLoadHandsOutNothingAndReleasesWhatItLoaded) {
  using Records = std::vector<FixtureRecord>;
  struct Case {
    const char *what;
    int32_t expected;
    std::function<void(const DefinitionFolder &, Records &)> breakIt;
  };
  const Case cases[] = {
      {"furrow image missing", -1,
       [](const DefinitionFolder &f, Records &) { fs::remove(f.Root() / "furrows/smile.png"); }},
      {"furrow grid missing", -2,
       [](const DefinitionFolder &f, Records &) { fs::remove(f.Root() / "furrows/smile.grd"); }},
      {"furrow grid of 65 points", -2,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteGridFile(f.Root() / "furrows/smile.grd", 65);
       }},
      {"furrow grid with a negative count", -2,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteText(f.Root() / "furrows/smile.grd", "-66\n");
       }},
      {"positive deformation missing", -1,
       [](const DefinitionFolder &, Records &r) { r[1].deformation = "none.bin"; }},
      {"negative deformation missing", -2,
       [](const DefinitionFolder &, Records &r) { r[0].deformationNegative = "none.bin"; }},
      {"head field missing", -1,
       [](const DefinitionFolder &, Records &r) { r[4].headField = "none.hf"; }},
      {"head field with a huge count", -2,
       [](const DefinitionFolder &f, Records &r) {
         puppet_test::WriteText(f.Res() / "huge.hf", "2000000000\n1 1\n");
         r[4].headField = "huge.hf";
       }},
      {"name with a slash", -1, [](const DefinitionFolder &, Records &r) { r[4].name = "a/b"; }},
      {"name with a backslash", -1,
       [](const DefinitionFolder &, Records &r) { r[4].name = "a\\b"; }},
      {"name with two dots", -1, [](const DefinitionFolder &, Records &r) { r[4].name = ".."; }},
      {"skin end past the head", -1,
       [](const DefinitionFolder &, Records &r) { r[3].skin = std::to_string(HeadVertexCount()); }},
      {"file name leaving expr/", -1,
       [](const DefinitionFolder &, Records &r) { r[1].deformation = "../alpha.png"; }},
      {"head field named outside the folder", -1,
       [](const DefinitionFolder &, Records &r) { r[4].headField = "../../../proc/self/cmdline"; }},
      {"furrow image named with a backslash", -1,
       [](const DefinitionFolder &, Records &r) { r[2].furrows = "a\\smile.png"; }},
      {"name of 200 characters", -1,
       [](const DefinitionFolder &, Records &r) { r[4].name = std::string(200, 'n'); }},
      {"nameless record", -1, [](const DefinitionFolder &, Records &r) { r[4].name.clear(); }},
      {"head-field count 66.5", -2,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteText(f.Res() / "smile.hf", "3.5\n0 1\n1 1\n2 1\n");
       }},
      {"head-field count 0x10", -2,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteText(f.Res() / "smile.hf", "0x10\n0 1\n");
       }},
      {"head-field count 3.4e38", -2,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteText(f.Res() / "smile.hf", "3.4e38\n0 1\n");
       }},
      {"head-field weight 3.4e38", -2,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteText(f.Res() / "smile.hf", "1\n0 3.4e38\n");
       }},
      {"empty deformation file", -1,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteText(f.Res() / "expr/jaw.bin", "");
       }},
      {"deformation without face vertices", -1,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteExpressionFile(f.Res() / "expr/jaw.bin", {{}});
       }},
      {"deformation of huge floats", -2,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteExpressionFile(f.Res() / "expr/jaw_neg.bin", {{{3.4e38f, 0, 0}}});
       }},
      {"deformation with more vertices than the head", -1,
       [](const DefinitionFolder &f, Records &) {
         puppet_test::WriteExpressionFile(
             f.Res() / "expr/jaw.bin",
             {std::vector<TVector3f>(static_cast<size_t>(HeadVertexCount()) + 1, TVector3f{})});
       }},
      {"deformation file a named pipe", -1,
       [](const DefinitionFolder &f, Records &) {
         fs::remove(f.Res() / "expr/jaw.bin");
         ASSERT_EQ(::mkfifo((f.Res() / "expr/jaw.bin").c_str(), 0600), 0);
       }},
      {"furrow image a named pipe", -1,
       [](const DefinitionFolder &f, Records &) {
         fs::remove(f.Root() / "furrows/smile.png");
         ASSERT_EQ(::mkfifo((f.Root() / "furrows/smile.png").c_str(), 0600), 0);
       }},
      {"negative side node", -1, [](const DefinitionFolder &, Records &r) { r[4].nodeCW = "-1"; }},
  };
  for (const Case &c : cases) {
    DefinitionFolder folder;
    Records records = folder.Records();
    c.breakIt(folder, records);
    const std::string xml = folder.Write(records);

    VSK_IMAGEHANDLE before = VSK_NO_IMAGE;
    ASSERT_EQ(VSK_CreateEmptyImage(&before), 0);
    // The load makes at most three models, in the lowest free slots.
    const std::vector<TModelHandle> freeSlots = LowestFreeModelSlots(3);

    void *definitions = reinterpret_cast<void *>(0x1);
    int32_t count = 77;
    EXPECT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), c.expected)
        << c.what;
    EXPECT_EQ(definitions, reinterpret_cast<void *>(0x1)) << c.what;
    EXPECT_EQ(count, 77) << c.what;

    EXPECT_EQ(LowestFreeModelSlots(3), freeSlots) << c.what;
    // Every image made since `before` is gone.
    VSK_IMAGEHANDLE after = VSK_NO_IMAGE;
    ASSERT_EQ(VSK_CreateEmptyImage(&after), 0);
    for (VSK_IMAGEHANDLE h = before + 1; h < after; ++h) {
      int32_t width = 0;
      EXPECT_EQ(VSK_GetImageWidth(h, &width), VSK_ERR_BAD_HANDLE) << c.what;
    }
    VSK_FreeImage(before);
    VSK_FreeImage(after);
  }
}

TEST(LoadDefinitions, AMissingFileOrNullArgumentFails) {
  DefinitionFolder folder;
  void *definitions = nullptr;
  int32_t count = 0;
  const std::string missing = (folder.Root() / "none.xml").string();
  EXPECT_EQ(VSK_LoadExpressionDefinition(missing.c_str(), &definitions, &count), -1);
  EXPECT_EQ(VSK_LoadExpressionDefinition(nullptr, &definitions, &count), -1);
  const std::string xml = folder.Write(folder.Records());
  EXPECT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), nullptr, &count), -1);
  EXPECT_EQ(definitions, nullptr);
}

// The vertex indices are bounded by the head the records act on, not by the
// deformation models, which may cover fewer vertices.
TEST(LoadDefinitions, IndicesStayBelowTheHeadsVertexCount) {
  DefinitionFolder folder;
  std::vector<FixtureRecord> records = folder.Records();
  records[0].skin = std::to_string(HeadVertexCount() - 1);
  std::string xml = folder.Write(records);
  void *definitions = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), 0);
  EXPECT_EQ(VSK_FreeExpressionDefinition(definitions, count), 0);
  records[0].skin = std::to_string(HeadVertexCount());
  xml = folder.Write(records);
  EXPECT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), -1);
}

// The load names the file and the fault for the caller's message.
TEST(LoadDefinitions, AFailureNamesItsFileAndWhatIsWrong) {
  DefinitionFolder folder;
  std::vector<FixtureRecord> records = folder.Records();
  records[1].name = std::string(150, 'n');
  std::string xml = folder.Write(records);
  void *definitions = nullptr;
  int32_t count = 0;
  const auto lastFailure = [] {
    char text[512];
    const int32_t length = VSK_GetLastDataFailure(text, sizeof text);
    EXPECT_EQ(length, static_cast<int32_t>(std::strlen(text)));
    return std::string(text);
  };
  // The second record's name: after the 2 header lines and the first
  // record's lines.
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), -1);
  const int nameLine = 2 + 18 + 2;  // header, record 0 (no landmarks), opening line, name
  EXPECT_EQ(lastFailure(),
            xml + ": line " + std::to_string(nameLine) + ": <name> holds more than 99 characters");
  // A file cut inside its last record.
  std::string text = puppet_test::MuscleXml(folder.Records());
  puppet_test::WriteText(xml, text.substr(0, text.rfind("    <outerArea>")));
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), -1);
  EXPECT_NE(lastFailure().find("the file ends inside a record"), std::string::npos)
      << lastFailure();
  // Blank lines in place of records read as nameless records.
  puppet_test::WriteText(xml, "<?xml?>\n<ArrayOfMuscleDefinition>\n\n\n\n\n");
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), -1);
  EXPECT_EQ(lastFailure(), xml + ": line 4: <name> expected");
  // A loader's file, and the folder's own data files.
  xml = folder.Write(folder.Records());
  puppet_test::WriteText(folder.Res() / "smile.hf", "0x10\n");
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), -2);
  EXPECT_EQ(lastFailure().rfind((folder.Res() / "smile.hf").string() + ": not a head field", 0), 0u)
      << lastFailure();
  // A success forgets the failure; a short buffer is cut, the length whole.
  puppet_test::WriteText(folder.Res() / "smile.hf", "1\n0 1\n");
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), 0);
  EXPECT_EQ(lastFailure(), "");
  EXPECT_EQ(VSK_FreeExpressionDefinition(definitions, count), 0);
  fs::remove(xml);
  ASSERT_EQ(::mkfifo(xml.c_str(), 0600), 0);  // read, it would block the start-up
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), -1);
  char shortText[8];
  EXPECT_EQ(VSK_GetLastDataFailure(shortText, sizeof shortText),
            static_cast<int32_t>((xml + ": not a regular file").size()));
  EXPECT_EQ(std::string(shortText), xml.substr(0, 7));
}

// A record that names only a negative deformation holds no model: handle 0
// (a real model) is neither retargeted nor freed for it.
TEST(LoadDefinitions, ANegativeFileAloneLeavesNoModelBehindTheRecord) {
  DefinitionFolder folder;
  FixtureRecord eyelid;
  eyelid.name = "Eyelid L";
  eyelid.deformationNegative = "jaw_neg.bin";
  const std::string xml = folder.Write({eyelid});
  int32_t regions = 0;
  TModelHandle zero = -1;
  if (VSK_GetModelNumRegions(0, &regions) != 0) {
    ASSERT_EQ(VSK_InitModel(&zero, 1), 0);
  }
  ASSERT_EQ(VSK_GetModelNumRegions(0, &regions), 0);
  void *definitions = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &definitions, &count), 0);
  const auto *records = static_cast<const MuscleDefinition *>(definitions);
  EXPECT_EQ(records[0].deformation, PUPPET_NO_MODEL);
  EXPECT_EQ(records[0].deformationNegative, PUPPET_NO_MODEL);
  EXPECT_EQ(VSK_FreeExpressionDefinition(definitions, count), 0);
  EXPECT_EQ(VSK_GetModelNumRegions(0, &regions), 0);  // model 0 lives on
  if (zero == 0) VSK_FreeModel(zero);
}

}  // namespace
}  // namespace puppet
