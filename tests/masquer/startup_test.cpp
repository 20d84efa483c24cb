// Start-up and shut-down: the data folder from the settings, the failures
// of Global Setup with their messages, missing host suites, the descriptor.
#include <gmock/gmock.h>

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
  const std::string longName(5000, 'd');
  const Case cases[] = {
      {"missing folder", -2, "Data folder not found: "},
      {"over-long folder", -3, "Data folder path is too long: /tmp/"},
      {"no muscles file", -1, "LoadExpressionDefinition failed with code -1"},
      {"58 definitions", 58, "ExpressionDefinition count in muscles.xml is wrong"},
      {"60 definitions", 60, "ExpressionDefinition count in muscles.xml is wrong"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ + "/data");
    std::string folder = c.records == -2   ? dir_ + "/nowhere"
                         : c.records == -3 ? dir_ + "/" + longName
                                           : MakeDataFolder(dir_, c.records);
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
  // holds all 59.
  const std::string named = "\"path\"=\"" + MakeDataFolder(dir_, 58) + "\"\n";
  const std::string number = "\"path\"=dword:00000001\n";
  const std::string elsewhere = "\"path\"=\"" + dir_ + "/nowhere\"\n";
  struct Case {
    std::string settings;
    bool usesNamed;
  };
  const Case cases[] = {
      {kKey1 + number + kKey2 + named, true},
      {kKey2 + named, true},
      {kKey1 + named + kKey2 + elsewhere, true},
      {kKey1 + number, false},
      {"", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.settings);
    WriteSettings(c.settings);
    HostSession &s = Open();
    if (c.usesNamed) {
      EXPECT_THROW(s.Start(), std::runtime_error);
      ASSERT_EQ(s.state().messages.size(), 1u);
      EXPECT_EQ(s.state().messages[0], "ExpressionDefinition count in muscles.xml is wrong");
    } else {
      s.Start();
      EXPECT_TRUE(s.state().messages.empty());
    }
    session_.reset();
  }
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
  EXPECT_EQ(s.state().pixel_formats, std::vector<int32_t>{PrPixelFormat_BGRA_4444_8u});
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
