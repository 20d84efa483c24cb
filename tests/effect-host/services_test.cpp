// The desktop services: settings, dialogs, folders, processes, text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "effect_host/services.h"

namespace {

constexpr const char *kKey1 = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\MasquerPlugin";
constexpr const char *kKey2 = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Corvane\\MasquerPlugin";

class Settings : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary directory, and MASQUER_SETTINGS points at settings.reg inside
  // it. The file itself only exists once Write is called, so a test that never writes sees no
  // settings file at all.
  void SetUp() override {
    char tmpl[] = "/tmp/effect-host-settings-XXXXXX";
    dir_ = mkdtemp(tmpl);
    setenv("MASQUER_SETTINGS", (dir_ + "/settings.reg").c_str(), 1);
  }
  // The variable is unset before the directory goes, so no later test reads a path that no longer
  // exists.
  void TearDown() override {
    unsetenv("MASQUER_SETTINGS");
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string &text) { std::ofstream(dir_ + "/settings.reg") << text; }
  std::string dir_;
};

TEST_F(Settings, ReadsTheFirstStringValueOfAKey) {
  // The text mixes a comment line, a dword value, CRLF line endings, a section header in another
  // case, escaped quotes and backslashes, and a repeated "path" name. Only the first string value
  // of a matching key may be returned, with its escapes undone.
  Write(
      "; exported\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\MasquerPlugin]\n"
      "\"Path\"=dword:00000001\n"
      "\"other\"=\"x\"\n"
      "\n"
      "[hkey_local_machine\\software\\wow6432node\\corvane\\masquerplugin]\r\n"
      "\"path\"=\"/data/with \\\"quotes\\\" and \\\\ slash\"\r\n"
      "\"path\"=\"/second\"\r\n");
  char out[64];
  // Key and value names match regardless of case: "path" finds "Path", but its dword value is
  // refused as not text.
  EXPECT_EQ(EHS_ReadSettingString(kKey1, "path", out, sizeof out), EHS_ERR_NOT_TEXT);
  EXPECT_EQ(EHS_ReadSettingString(kKey1, "missing", out, sizeof out), EHS_ERR_NOT_FOUND);
  ASSERT_EQ(EHS_ReadSettingString(kKey2, "path", out, sizeof out), EHS_OK);
  EXPECT_STREQ(out, "/data/with \"quotes\" and \\ slash");
  // The unescaped value is far longer than 7 characters plus a terminator, so the read fails and
  // the buffer is left as an empty string.
  char tiny[8];
  EXPECT_EQ(EHS_ReadSettingString(kKey2, "path", tiny, sizeof tiny), EHS_ERR_TOO_LONG);
  EXPECT_STREQ(tiny, "");
  // A zero-size buffer is a bad argument rather than a too-long result.
  EXPECT_EQ(EHS_ReadSettingString(kKey2, "path", out, 0), EHS_ERR_BAD_ARG);
}

TEST_F(Settings, NoFileMeansNoValueAndTheDefaultFolderIsTheGeneratedData) {
  char out[64];
  EXPECT_EQ(EHS_ReadSettingString(kKey1, "path", out, sizeof out), EHS_ERR_NOT_FOUND);
  std::string folder = EHS_DefaultDataFolder();
  EXPECT_EQ(folder.substr(folder.size() - 5), "/data");
}

TEST(Text, ConvertsUtf8ToUtf16AndBackStrictly) {
  uint16_t wide[8];
  // The result counts UTF-16 units including the terminator: one unit for 'a', one for the next
  // character, a surrogate pair, then 0, which makes 5.
  ASSERT_EQ(EHS_Utf8ToUtf16("a\xC3\xA9\xF0\x9F\x98\x80", wide, 8), 5);
  EXPECT_EQ(wide[0], u'a');
  EXPECT_EQ(wide[1], 0xE9);
  EXPECT_EQ(wide[2], 0xD83D);
  EXPECT_EQ(wide[3], 0xDE00);
  EXPECT_EQ(wide[4], 0);
  char back[16];
  // The reverse result counts bytes without the terminator: 1 + 2 + 4 = 7.
  ASSERT_EQ(EHS_Utf16ToUtf8(wide, back, sizeof back), 7);
  EXPECT_STREQ(back, "a\xC3\xA9\xF0\x9F\x98\x80");
  for (const char *bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xE2\x82"})
    EXPECT_EQ(EHS_Utf8ToUtf16(bad, wide, 8), EHS_ERR_BAD_TEXT) << bad;
  // Eight letters plus a terminator need 9 units, one more than the buffer holds.
  EXPECT_EQ(EHS_Utf8ToUtf16("abcdefgh", wide, 8), EHS_ERR_TOO_LONG);
  // A low surrogate with no high surrogate before it cannot be converted back.
  const uint16_t lone[] = {0xDC00, 0};
  EXPECT_EQ(EHS_Utf16ToUtf8(lone, back, sizeof back), EHS_ERR_BAD_TEXT);
}

TEST(Text, FitsExactlyWithTheTerminatorAndLeavesOutputEmptyWhenTooLong) {
  uint16_t wide[5];
  // 'a', a surrogate pair, 'b' and the terminator fill exactly 5 units; adding "c" needs 6.
  EXPECT_EQ(EHS_Utf8ToUtf16("a\xF0\x9F\x98\x80"
                            "b",
                            wide, 5),
            5);
  EXPECT_EQ(EHS_Utf8ToUtf16("a\xF0\x9F\x98\x80"
                            "bc",
                            wide, 5),
            EHS_ERR_TOO_LONG);
  EXPECT_EQ(wide[0], 0);
  const uint16_t smile[] = {0xD83D, 0xDE00, 0};
  char back[5];
  // Four bytes plus the terminator fit a 5-byte buffer, and the count excludes the terminator;
  // with 4 bytes the call fails and clears the output.
  EXPECT_EQ(EHS_Utf16ToUtf8(smile, back, 5), 4);
  EXPECT_STREQ(back, "\xF0\x9F\x98\x80");
  EXPECT_EQ(EHS_Utf16ToUtf8(smile, back, 4), EHS_ERR_TOO_LONG);
  EXPECT_EQ(back[0], '\0');
}

TEST(Processes, RunWithAnArgumentVectorAndReportExitCodes) {
  int32_t status = -1;
  // With sh -c the operand after the script becomes $0, so the test passes only if "a b;c" arrives
  // as one argument with its space and semicolon untouched.
  const char *quoted[] = {"sh", "-c", "test \"$0\" = 'a b;c'", "a b;c", nullptr};
  ASSERT_EQ(EHS_RunProcess("/bin/sh", quoted, &status), EHS_OK);
  EXPECT_EQ(status, 0) << "arguments pass unchanged, with no shell in between";
  const char *three[] = {"sh", "-c", "exit 3", nullptr};
  ASSERT_EQ(EHS_RunProcess("/bin/sh", three, &status), EHS_OK);
  EXPECT_EQ(status, 3);
  const char *none[] = {"none", nullptr};
  // A program that cannot be started is an error from the call itself, not an exit status.
  EXPECT_EQ(EHS_RunProcess("/no/such/program", none, &status), EHS_ERR_CANNOT_START);
  EXPECT_EQ(EHS_RunProcess("/bin/sh", nullptr, &status), EHS_ERR_BAD_ARG);
}

TEST(Folders, TempFolderEndsInASlashAndTheProgramPathIsAbsolute) {
  char out[256];
  setenv("TMPDIR", "/var/tmp", 1);
  // The length excludes the terminator: "/var/tmp/" is 9 characters.
  EXPECT_EQ(EHS_GetTempFolder(out, sizeof out), 9);
  EXPECT_STREQ(out, "/var/tmp/");
  setenv("TMPDIR", "/var/tmp/", 1);
  EXPECT_EQ(EHS_GetTempFolder(out, sizeof out), 9) << "a trailing slash is not doubled";
  EXPECT_STREQ(out, "/var/tmp/");
  // An empty TMPDIR counts as unset and falls back to "/tmp/".
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(EHS_GetTempFolder(out, sizeof out), 5);
  EXPECT_STREQ(out, "/tmp/");
  // "/tmp/" needs 5 characters plus a terminator, one more than 5.
  EXPECT_EQ(EHS_GetTempFolder(out, 5), EHS_ERR_TOO_LONG);
  unsetenv("TMPDIR");
  ASSERT_GT(EHS_GetHostProgramPath(out, sizeof out), 0);
  EXPECT_EQ(out[0], '/');
}

TEST(Dialogs, DefaultsCancelAndHandlersAnswerWithinTheDialogsRules) {
  EHS_FileFilter filters[] = {{"All", "*.*"}};
  EHS_FileDialog open{EHS_DIALOG_OPEN, nullptr, filters, 1, 0, EHS_FILE_MUST_EXIST, nullptr};
  EHS_FileDialog save{EHS_DIALOG_SAVE, nullptr, filters, 1, 0, EHS_PATH_MUST_EXIST, "zip"};
  char path[64];
  // With no handlers, dialogs and questions answer 0 (a cancel) and opening in a viewer reports
  // success.
  EHS_SetHostHandlers(nullptr);
  EXPECT_EQ(EHS_ShowFileDialog(&open, path, sizeof path), 0);
  EXPECT_EQ(EHS_AskYesNo(nullptr, "?", "c"), 0);
  EXPECT_EQ(EHS_OpenInViewer(nullptr, "/x"), EHS_OK);

  // Static, so the captureless lambdas, which must convert to plain function pointers, can still
  // read it.
  static std::string answer;
  EHS_HostHandlers h{};
  h.file_dialog = [](void *, const EHS_FileDialog *, char *p, size_t n) {
    snprintf(p, n, "%s", answer.c_str());
    return 1;
  };
  h.ask_yes_no = [](void *, const char *, const char *) { return 1; };
  h.open_in_viewer = [](void *, const char *) { return 9; };
  EHS_SetHostHandlers(&h);
  // Each case is checked after the handler answers. The open dialog turns a missing file into a
  // cancel with an empty path. The save dialog adds ".zip" only when the answer has no extension,
  // and cancels when the folder does not exist.
  const struct {
    const EHS_FileDialog *dialog;
    const char *answer;
    int32_t result;
    const char *path;
  } cases[] = {
      {&open, "/bin/sh", 1, "/bin/sh"},       {&open, "/no/such/file", 0, ""},
      {&save, "/tmp/out", 1, "/tmp/out.zip"}, {&save, "/tmp/out.gif", 1, "/tmp/out.gif"},
      {&save, "/no/such/dir/out", 0, ""},
  };
  for (const auto &c : cases) {
    answer = c.answer;
    EXPECT_EQ(EHS_ShowFileDialog(c.dialog, path, sizeof path), c.result) << c.answer;
    EXPECT_STREQ(path, c.path) << c.answer;
  }
  answer = "/bin/sh";
  EXPECT_EQ(EHS_ShowFileDialog(&open, path, 4), 0) << "an answer that does not fit is a cancel";
  EXPECT_EQ(EHS_AskYesNo(nullptr, "?", "c"), 1);
  EXPECT_EQ(EHS_OpenInViewer(nullptr, "/x"), 9);
  // Handlers are cleared so later tests see the defaults again.
  EHS_SetHostHandlers(nullptr);
}

}  // namespace
