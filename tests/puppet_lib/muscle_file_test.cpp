// The positional reader of the muscles file and the record rules it feeds:
// names, head-field pairs.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "definitions/definition_files.h"
#include "definitions/muscle_file.h"
#include "definitions/muscle_record.h"
#include "muscle_fixture.h"

namespace puppet {
namespace {

using puppet_test::FixtureRecord;
using puppet_test::MuscleXml;

// Parses the text through a string stream, so these tests reach the positional reader without any
// data folder.
std::vector<MuscleDefinition> Read(const std::string &text) {
  std::istringstream in(text);
  std::vector<MuscleDefinition> records;
  ReadMuscleDefinitions(in, records);
  return records;
}

// Every landmark flag starts as "false", and only the listed indices get other text. This gives
// the full VSK_FEATURE_POINT_COUNT list that MuscleXml writes as <boolean> lines.
std::vector<std::string> Flags(std::initializer_list<std::pair<int, std::string>> set) {
  std::vector<std::string> flags(VSK_FEATURE_POINT_COUNT, "false");
  for (const auto &[index, text] : set) flags[index] = text;
  return flags;
}

TEST(MuscleFile, ReadsEveryFieldByPosition) {
  FixtureRecord r;
  r.name = "Zygomatic maj L";
  r.deformation = "zyg_l.bin";
  r.deformationNegative = "zyg_l_neg.bin";
  r.headField = "zyg_l.hf";
  r.skeleton = "12";
  r.skin = "-3";
  r.nodeCCW = "+7";
  r.nodeCW = "8";
  r.effectiveAngle = "1.5";
  r.outerArea = "2.5e-1";
  r.furrows = "smile.png";
  r.contrastFurrows = "0.75";
  r.warpLandmarks = Flags({{0, "true"}, {65, "true"}});
  // An empty second record shows that fields do not carry over from one record to the next.
  const auto records = Read(MuscleXml({r, FixtureRecord{}}));
  ASSERT_EQ(records.size(), 2u);
  const MuscleDefinition &d = records[0];
  EXPECT_STREQ(d.name, "Zygomatic maj L");
  EXPECT_STREQ(d.fnameDeformation, "zyg_l.bin");
  EXPECT_STREQ(d.fnameDeformationNegative, "zyg_l_neg.bin");
  EXPECT_STREQ(d.fnameHeadField, "zyg_l.hf");
  EXPECT_EQ(d.attachmentSkeleton, 12);
  EXPECT_EQ(d.attachmentSkin, -3);
  // "+7" parses to 7, and "2.5e-1" below parses to 0.25.
  EXPECT_EQ(d.attachmentNodeCCW, 7);
  EXPECT_EQ(d.attachmentNodeCW, 8);
  EXPECT_EQ(d.effectiveAngle, 1.5f);
  EXPECT_EQ(d.outerArea, 0.25f);
  EXPECT_STREQ(d.fnameFurrows, "smile.png");
  EXPECT_EQ(d.contrastFurrows, 0.75f);
  EXPECT_EQ(d.furrowImage, VSK_NO_IMAGE);
  EXPECT_EQ(d.warpLandmarks[0], 1);
  EXPECT_EQ(d.warpLandmarks[1], 0);
  EXPECT_EQ(d.warpLandmarks[65], 1);
  EXPECT_EQ(d.deformation, PUPPET_NO_MODEL);  // not loaded: no model, not model 0
  EXPECT_EQ(d.deformationNegative, PUPPET_NO_MODEL);
  EXPECT_EQ(d.headField[0], 0.0f);
  // The second record starts zero-filled again.
  EXPECT_STREQ(records[1].name, "Muscle");
  EXPECT_EQ(records[1].warpLandmarks[0], 0);
  EXPECT_EQ(records[1].attachmentSkeleton, 0);
}

TEST(MuscleFile, OnlyTheExactTextTrueSetsALandmark) {
  FixtureRecord r;
  r.warpLandmarks = Flags(
      {{1, "true"}, {2, "True"}, {3, "TRUE"}, {4, "true "}, {5, "truex"}, {6, "1"}, {7, "tru"}});
  const auto records = Read(MuscleXml({r}));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].warpLandmarks[1], 1);
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(records[0].warpLandmarks[i], 0) << i;
}

TEST(MuscleFile, ClosingTagAfterContrastEndsTheRecordWithoutLandmarks) {
  FixtureRecord first;
  first.name = "First";
  first.contrastFurrows = "0.5";
  FixtureRecord second;
  second.name = "Second";
  second.warpLandmarks = Flags({{10, "true"}});
  // The first record has no landmark list, so its closing tag comes straight after
  // contrastFurrows. The reader must end the record there.
  const auto records = Read(MuscleXml({first, second}));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].contrastFurrows, 0.5f);
  for (const int32_t flag : records[0].warpLandmarks) EXPECT_EQ(flag, 0);
  // The next record is read from the following line on, not shifted.
  EXPECT_STREQ(records[1].name, "Second");
  EXPECT_EQ(records[1].warpLandmarks[10], 1);
}

TEST(MuscleFile, TextsTakeAtMost99Characters) {
  FixtureRecord r;
  r.name = std::string(99, 'a');
  // The 150-character file name is cut to its first 99 characters, not refused.
  r.furrows = std::string(150, 'b');
  const auto records = Read(MuscleXml({r}));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(std::strlen(records[0].name), 99u);
  EXPECT_EQ(std::string(records[0].fnameFurrows), std::string(99, 'b'));
}

// Each case changes one line of a record; the field it names keeps the value
// shown (zero or empty when the line does not match its pattern).
TEST(MuscleFile, LinesThatDoNotMatchLeaveTheirFieldZero) {
  struct Case {
    std::string from;
    std::string to;
    int32_t skeleton;
    float outerArea;
    std::string name;
  };
  // Indentation may be spaces, a tab or nothing. The value must start right after the tag, and the
  // tag is case-sensitive. A value beyond the int32 range, or one with a comma, leaves its field
  // 0.
  const Case cases[] = {
      {"    <attachmentSkeleton>5<", "<attachmentSkeleton>5<", 5, 0.5f, "M"},  // no indent
      {"    <attachmentSkeleton>5<", "\t<attachmentSkeleton>5<", 5, 0.5f, "M"},
      {"    <attachmentSkeleton>5<", "    <attachmentSkeleton>x5<", 0, 0.5f, "M"},
      {"    <attachmentSkeleton>5<", "    <AttachmentSkeleton>5<", 0, 0.5f, "M"},
      {"    <attachmentSkeleton>5<", "    <attachmentSkeleton>99999999999<", 0, 0.5f, "M"},
      {"    <outerArea>0.5<", "    <outerArea>,5<", 5, 0.0f, "M"},
      {"    <outerArea>0.5<", "    <outerArea>0,5<", 5, 0.0f, "M"},  // no locale comma
      {"    <name>M<", "    <name><", 5, 0.5f, ""},
      {"<name>M</name>", "<name>M</nme>", 5, 0.5f, "M"},  // the text after it is not checked
  };
  FixtureRecord r;
  r.name = "M";
  r.skeleton = "5";
  r.outerArea = "0.5";
  const std::string xml = MuscleXml({r});
  for (const Case &c : cases) {
    std::string changed = xml;
    // Only the first occurrence is replaced, so each case changes exactly one line.
    const size_t at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    changed.replace(at, c.from.size(), c.to);
    const auto records = Read(changed);
    ASSERT_EQ(records.size(), 1u) << c.to;
    EXPECT_EQ(records[0].attachmentSkeleton, c.skeleton) << c.to;
    EXPECT_EQ(records[0].outerArea, c.outerArea) << c.to;
    EXPECT_EQ(std::string(records[0].name), c.name) << c.to;
  }
}

TEST(MuscleFile, TheFileEndsAtTheClosingRootOrTheEndOfTheText) {
  EXPECT_TRUE(Read("").empty());
  EXPECT_TRUE(Read("<?xml?>\n<ArrayOfMuscleDefinition>\n</ArrayOfMuscleDefinition>\n").empty());
  // Without the closing root the records still end at the end of the text.
  std::string xml = MuscleXml({FixtureRecord{}, FixtureRecord{}});
  // Erases from the closing root tag to the end of the text.
  xml.erase(xml.find("</ArrayOfMuscleDefinition>"));
  EXPECT_EQ(Read(xml).size(), 2u);
  // A record cut short is kept with the fields it reached.
  xml = MuscleXml({FixtureRecord{}});
  // The record is cut before attachmentSkin, yet its name is still read.
  xml.erase(xml.find("    <attachmentSkin>"));
  const auto records = Read(xml);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_STREQ(records[0].name, "Muscle");
}

TEST(MuscleFile, WindowsLineEndsReadTheSame) {
  FixtureRecord r;
  r.name = "Nose stop";
  r.outerArea = "0.5";
  r.warpLandmarks = Flags({{3, "true"}});
  std::string crlf;
  for (const char c : MuscleXml({r})) {
    // A '\r' goes before each '\n', which turns every line end into CRLF.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const auto records = Read(crlf);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_STREQ(records[0].name, "Nose stop");
  EXPECT_EQ(records[0].outerArea, 0.5f);
  EXPECT_EQ(records[0].warpLandmarks[3], 1);
}

TEST(MuscleRecord, NamesThatCouldLeaveTheirFolderAreRefused) {
  const std::pair<const char *, bool> cases[] = {
      {"Zygomatic maj L", true}, {"Orb oris.", true}, {"", true},      {"a/b", false},
      {"a\\b", false},           {"..", false},       {"x..y", false}, {"../etc", false},
  };
  for (const auto &[name, safe] : cases) {
    MuscleDefinition record{};
    std::strcpy(record.name, name);
    EXPECT_EQ(IsSafeMuscleName(record), safe) << name;
  }
}

TEST(MuscleRecord, VertexIndicesMustNameVerticesOfTheRegion) {
  MuscleDefinition record{};
  record.attachmentSkeleton = 9;
  // Each index must be at least 0 and below the region's vertex count, so a count of 0 refuses
  // even index 0.
  EXPECT_TRUE(VertexIndicesInside(record, 10));
  EXPECT_FALSE(VertexIndicesInside(record, 9));
  record.attachmentSkeleton = 0;
  record.attachmentNodeCW = -1;
  EXPECT_FALSE(VertexIndicesInside(record, 10));
  record.attachmentNodeCW = 0;
  EXPECT_FALSE(VertexIndicesInside(record, 0));
}

TEST(HeadField, PairsRoundTheirIndexAndStayInsideTheField) {
  // Each index has 0.5 added and is then truncated. -1.6 becomes -1 and 9999.5 becomes 10000, so
  // both are dropped, as is 1e30. 9999.4 becomes 9999 and stays.
  std::vector<THeadFieldPair> pairs = {{2.5f, 0.25f},    {-0.6f, 0.5f},   {-1.6f, 9.0f},
                                       {9999.4f, 0.75f}, {9999.5f, 9.0f}, {1e30f, 9.0f},
                                       {7.0f, 1.0f},     {7.0f, 2.0f}};
  // The record is value-initialised, so entries no pair writes, such as 2 and 5, read as 0.
  auto record = std::make_unique<MuscleDefinition>();
  ApplyHeadFieldPairs(pairs, *record);
  EXPECT_EQ(record->headField[3], 0.25f);  // 2.5 + 0.5 truncates to 3
  EXPECT_EQ(record->headField[2], 0.0f);
  EXPECT_EQ(record->headField[0], 0.5f);  // -0.6 + 0.5 truncates to 0; -1.6 is outside
  EXPECT_EQ(record->headField[9999], 0.75f);
  EXPECT_EQ(record->headField[7], 2.0f);  // later pairs win

  // Only the first 10,000 pairs are used.
  pairs.assign(HEAD_FIELD_SIZE, {1.0f, 1.0f});
  // This pair is number HEAD_FIELD_SIZE + 1, past the cap, so entry 5 stays 0.
  pairs.push_back({5.0f, 5.0f});
  auto capped = std::make_unique<MuscleDefinition>();
  ApplyHeadFieldPairs(pairs, *capped);
  EXPECT_EQ(capped->headField[1], 1.0f);
  EXPECT_EQ(capped->headField[5], 0.0f);
}

}  // namespace
}  // namespace puppet
