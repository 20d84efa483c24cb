// Start-up and shut-down: the data folder from the settings, the failures
// of Global Setup with their messages, missing host suites, the descriptor.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "masquer_fixture.h"

namespace masquer::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::string kKey1 = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\MasquerPlugin]\n";
const std::string kKey2 = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Corvane\\MasquerPlugin]\n";

TEST_F(MasquerFixture, GlobalSetupFailsWithTheStepsMessage) {
  struct Case {
    const char *what;
    int records;  // -1: no muscles file; -2: no data folder at all
    std::string expected;
  };
  // (A setting too long to be a folder counts as absent: see the next test.)
  const Case cases[] = {
      {"missing folder", -2, "Data folder not found: "},
      {"no muscles file", -1, "LoadExpressionDefinition failed with code -1"},
      {"58 definitions", 58, "ExpressionDefinition count in muscles.xml is wrong"},
      {"60 definitions", 60, "ExpressionDefinition count in muscles.xml is wrong"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ + "/data");
    std::string folder = c.records == -2 ? dir_ + "/nowhere" : MakeDataFolder(dir_, c.records);
    WriteSettings(kKey1 + "\"path\"=\"" + folder + "\"\n");
    HostSession &s = Open();
    try {
      s.Start();
      ADD_FAILURE() << "Global Setup succeeded";
    } catch (const std::runtime_error &e) {
      EXPECT_THAT(e.what(), HasSubstr("Global Setup at frame 0 failed with error 512"));
    }
    ASSERT_EQ(s.state().messages.size(), 1u);
    EXPECT_THAT(s.state().messages[0], HasSubstr(c.expected));
    if (c.records == -2) {
      EXPECT_THAT(s.state().messages[0], HasSubstr("/nowhere"));
    }
    session_.reset();
  }
}

TEST_F(MasquerFixture, DataFolderComesFromTheFirstKeyHoldingAString) {
  // The folder named by the settings holds 58 definitions, so a setup that
  // reads it fails with the count message; the folder beside the plug-in
  // holds all 59. An empty value is a folder name like any other (and names
  // no folder); one longer than 1023 bytes counts as absent.
  const std::string named = "\"path\"=\"" + MakeDataFolder(dir_, 58) + "\"\n";
  const std::string number = "\"path\"=dword:00000001\n";
  const std::string elsewhere = "\"path\"=\"" + dir_ + "/nowhere\"\n";
  const std::string empty = "\"path\"=\"\"\n";
  const std::string overlong = "\"path\"=\"/" + std::string(1023, 'x') + "\"\n";
  const std::string countWrong = "ExpressionDefinition count in muscles.xml is wrong";
  struct Case {
    std::string settings;
    std::string message;  // "": the setup succeeds
  };
  const Case cases[] = {
      {kKey1 + number + kKey2 + named, countWrong},
      {kKey2 + named, countWrong},
      {kKey1 + named + kKey2 + elsewhere, countWrong},
      {kKey1 + overlong + kKey2 + named, countWrong},
      {kKey1 + empty + kKey2 + named, "Data folder not found: "},
      {kKey1 + number, ""},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.settings.substr(0, 200));
    WriteSettings(c.settings);
    HostSession &s = Open();
    if (!c.message.empty()) {
      EXPECT_THROW(s.Start(), std::runtime_error);
      ASSERT_EQ(s.state().messages.size(), 1u);
      EXPECT_EQ(s.state().messages[0], c.message);
    } else {
      s.Start();
      EXPECT_TRUE(s.state().messages.empty());
    }
    session_.reset();
  }
}

// A copy of the generated data folder (a link per file) with the file at
// `relative` written anew: `text`, or a named pipe for "FIFO".
std::string DataFolderWith(const std::string &dir, const std::string &relative,
                           const std::string &text) {
  const fs::path data = dir + "/data", real = MASQUER_DATA_DIR;
  for (const auto &entry : fs::recursive_directory_iterator(real)) {
    const fs::path target = data / fs::relative(entry.path(), real);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::create_symlink(entry.path(), target);
    }
  }
  fs::remove(data / relative);
  if (text == "FIFO") {
    EXPECT_EQ(::mkfifo((data / relative).c_str(), 0600), 0);
  } else {
    std::ofstream(data / relative, std::ios::binary) << text;
  }
  return data.string();
}

std::string GeneratedText(const std::string &relative) {
  std::ifstream in(std::string(MASQUER_DATA_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Damaged data files fail Global Setup with the step's own text and, on a
// line of its own, the file and what is wrong with it; the setup neither
// blocks on a named pipe nor takes a damaged file as sound.
TEST_F(MasquerFixture, DamagedDataFilesFailStartUpNamingTheFile) {
  std::string muscles = GeneratedText("muscles/muscles.xml");
  const size_t name = muscles.find("<name>") + 6;
  std::string longName = muscles;
  longName.insert(name, std::string(200, 'n'));
  std::string frontal = "66\n";
  for (int i = 0; i < 66; ++i) frontal += "200.0 200.0\n";
  struct Case {
    const char *file;
    std::string text;
    std::string step;    // the step's own text
    std::string detail;  // after the file's path
  };
  const Case cases[] = {
      {"muscles/muscles.xml", longName, "LoadExpressionDefinition failed with code -1",
       ": line 4: <name> holds more than 99 characters"},
      {"muscles/muscles.xml", muscles.substr(0, muscles.rfind("<outerArea>")),
       "LoadExpressionDefinition failed with code -1", ": line "},
      {"muscles/muscles.xml", "FIFO", "LoadExpressionDefinition failed with code -1",
       ": not a regular file"},
      {"Sculpt_res/frontal.grd", frontal, "InitAvatars failed with code -2",
       ": the two eye centres coincide (a degenerate grid)"},
      {"Sculpt_res/field_Zygomatic_maj_L.txt", "66.5\n1 1\n",
       "LoadExpressionDefinition failed with code -2", ": not a head field"},
      {"Sculpt_res/expr/Jaw_open.dat", "", "LoadExpressionDefinition failed with code -1",
       ": no vertices in region 0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.detail);
    fs::remove_all(dir_ + "/data");
    const std::string data = DataFolderWith(dir_, c.file, c.text);
    WriteSettings(kKey1 + "\"path\"=\"" + data + "\"\n");
    HostSession &s = Open();
    EXPECT_THROW(s.Start(), std::runtime_error);
    ASSERT_EQ(s.state().messages.size(), 1u);
    const std::string expected = c.step + "\n" + data + "/" + c.file + c.detail;
    EXPECT_EQ(s.state().messages[0].substr(0, expected.size()), expected);
    session_.reset();
  }
  // A frontal grid of 67 points is read as its first 66: the start-up and
  // the model build succeed.
  fs::remove_all(dir_ + "/data");
  std::string frontal67 = GeneratedText("Sculpt_res/frontal.grd");
  frontal67.replace(0, 2, "67");
  WriteSettings(kKey1 + "\"path\"=\"" +
                DataFolderWith(dir_, "Sculpt_res/frontal.grd", frontal67 + "1 2\n") + "\"\n");
  HostSession &s = Start();
  EXPECT_EQ(s.Render(0), PF_Err_NONE);
  EXPECT_TRUE(s.state().messages.empty());
}

TEST_F(MasquerFixture, ReportsVersionFlagsAndRegistration) {
  HostSession &s = Start();
  const PF_EffectDescriptor &d = s.module().descriptor();
  EXPECT_STREQ(d.name, "Masquer");
  EXPECT_STREQ(d.match_name, "Masquer");
  EXPECT_STREQ(d.category, "Corvane");
  EXPECT_STREQ(d.entry_point, "EntryPointFunc");
  EXPECT_EQ(d.effect_version, 0x80601u);
  EXPECT_EQ(d.global_out_flags, 0x4008026);
  EXPECT_EQ(d.reserved_info, 8);
  EXPECT_EQ(s.my_version(), 0x80601u);
  EXPECT_EQ(s.global_out_flags(), 0x4008026);
  EXPECT_EQ(s.state().registered_name, "Masquer");
  EXPECT_TRUE(s.state().pixel_formats.empty());  // not an editing host
  for (int cmd : {2, 5, 14}) EXPECT_EQ(s.Send(cmd, 0), PF_Err_NONE) << cmd;
  EXPECT_EQ(s.Send(PF_Cmd_ABOUT, 0), PF_Err_NONE);
  ASSERT_EQ(s.state().messages.size(), 1u);
  EXPECT_THAT(s.state().messages[0], HasSubstr("Masquer"));
  s.Finish();
  EXPECT_EQ(lines_.find("host:"), std::string::npos) << lines_;
}

TEST_F(MasquerFixture, EditingHostGetsOnlyBgraPixels) {
  doc_["host"] = {{"appl_id", "PPro"}};
  HostSession &s = Start();
  EXPECT_EQ(s.state().pixel_format_clears, 1);
  EXPECT_EQ(s.state().pixel_formats, std::vector<int32_t>{0x61726762});  // 'bgra', 'b' lowest
}

TEST_F(MasquerFixture, MissingSuiteGives516AndItsMessage) {
  struct Case {
    const char *suite;
    const char *failing;  // the command that fails
  };
  const Case cases[] = {
      {"AEGP Utility Suite", "Global Setup"},
      {"PF Effect UI Suite", "Params Setup"},
      {"AEGP Proj Suite", "Render"},
      {"PF World Transform Suite", "Render"},  // the pass-through copy
  };
  doc_["effect"]["params"]["Face Layer"] = nullptr;  // no model: frames pass through
  for (const Case &c : cases) {
    SCOPED_TRACE(c.suite);
    doc_["host"] = {{"missing_suites", {c.suite}}};
    HostSession &s = Open();
    std::string failure;
    try {
      s.Start();
      EXPECT_EQ(s.Render(0), PF_Err_BAD_CALLBACK_PARAM);
      failure = "Render";
    } catch (const std::runtime_error &e) {
      failure = e.what();
      EXPECT_THAT(failure, HasSubstr("failed with error 516"));
    }
    EXPECT_THAT(failure, HasSubstr(c.failing));
    ASSERT_FALSE(s.state().messages.empty());
    EXPECT_EQ(s.state().messages.back(), "Not able to acquire AEFX Suite.");
    session_.reset();
  }
  EXPECT_EQ(lines_.find("host:"), std::string::npos) << lines_;
}

}  // namespace
}  // namespace masquer::testing
