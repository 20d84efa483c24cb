// The settings store: a text file in the format of a registry export, read
// afresh on every query so that edits apply without a restart.
#include "effect_host/services.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Folds only ASCII A-Z, so bytes above 127 must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Trailing '\r' is dropped too, so files with CRLF line ends parse like LF ones.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Reads a quoted text at the start of s (\\ and \" escaped). On success
// `text` holds it unescaped and s is advanced past the closing quote.
bool ReadQuoted(std::string_view &s, std::string &text) {
  if (s.empty() || s.front() != '"') return false;
  text.clear();
  // A backslash takes whatever character follows, not only '\\' or '"'. With no closing quote the
  // call returns false and leaves s as it was.
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size()) {
      text.push_back(s[++i]);
    } else if (c == '"') {
      s.remove_prefix(i + 1);
      return true;
    } else {
      text.push_back(c);
    }
  }
  return false;
}

enum class ValueKind { kMissing, kText, kOther };

// Finds the first value `name` of section `key`; a string value goes to text.
ValueKind FindValue(const char *file, std::string_view key, std::string_view name,
                    std::string &text) {
  // The file is opened on every query; a missing or unreadable file reads as kMissing.
  std::ifstream in(file);
  if (!in) return ValueKind::kMissing;
  std::string line;
  bool in_key = false;
  while (std::getline(in, line)) {
    std::string_view s = Trim(line);
    if (s.empty() || s.front() == ';') continue;
    if (s.front() == '[') {
      // Any bracket line resets in_key, so a malformed header such as "[x" ends the previous key
      // without opening one.
      in_key = s.back() == ']' && EqualsIgnoringCase(s.substr(1, s.size() - 2), key);
      continue;
    }
    if (!in_key) continue;
    std::string value_name;
    // Lines not starting with a quoted name, or naming another value, are passed over.
    if (!ReadQuoted(s, value_name) || !EqualsIgnoringCase(value_name, name)) continue;
    s = Trim(s);
    if (s.empty() || s.front() != '=') continue;
    s = Trim(s.substr(1));
    std::string value;
    // A string needs a closing quote with nothing after it; "x"junk is kOther. The first line
    // matching the name decides, so a later string duplicate is never reached.
    if (ReadQuoted(s, value) && Trim(s).empty()) {
      text = value;
      return ValueKind::kText;
    }
    return ValueKind::kOther;
  }
  return ValueKind::kMissing;
}

}  // namespace

extern "C" const char *EHS_SettingsFilePath(void) {
  // Thread-local, so the returned pointer stays valid until this thread calls again. An unset HOME
  // gives "/.config/masquer/settings.reg". When MASQUER_SETTINGS is set, its getenv pointer is
  // returned as is.
  static thread_local std::string path;
  const char *explicit_file = std::getenv("MASQUER_SETTINGS");
  if (explicit_file && *explicit_file) return explicit_file;
  const char *config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) {
    path = std::string(config) + "/masquer/settings.reg";
  } else {
    const char *home = std::getenv("HOME");
    path = std::string(home ? home : "") + "/.config/masquer/settings.reg";
  }
  return path.c_str();
}

extern "C" int32_t EHS_ReadSettingString(const char *key, const char *value_name, char *out,
                                         size_t size) {
  if (!key || !value_name || !out || size == 0) return EHS_ERR_BAD_ARG;
  out[0] = '\0';
  try {
    std::string text;
    switch (FindValue(EHS_SettingsFilePath(), key, value_name, text)) {
      case ValueKind::kMissing:
        return EHS_ERR_NOT_FOUND;
      case ValueKind::kOther:
        return EHS_ERR_NOT_TEXT;
      case ValueKind::kText:
        break;
    }
    // Too long leaves out empty, as set above.
    if (text.size() + 1 > size) return EHS_ERR_TOO_LONG;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return EHS_OK;
  } catch (...) {
    // Exceptions such as a failed allocation report the value as not found.
    return EHS_ERR_NOT_FOUND;
  }
}

extern "C" const char *EHS_DefaultDataFolder(void) { return MASQUER_DEFAULT_DATA_DIR; }
