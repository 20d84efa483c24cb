#include "data_folder.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "effect_host/services.h"

namespace masquer {
namespace {

constexpr const char *kSettingKeys[] = {
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\MasquerPlugin",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Corvane\\MasquerPlugin",
};
// The setting is read into a buffer of this many bytes, terminator
// included; a longer value counts as absent.
constexpr size_t kSettingBytes = 1024;

// The string value "path" of `key` as it stands (empty text included), or
// nothing when it is missing, not a string, or longer than the buffer.
std::optional<std::string> ReadPathSetting(const char *key) {
  std::vector<char> text(kSettingBytes);
  if (EHS_ReadSettingString(key, "path", text.data(), text.size()) != EHS_OK) return std::nullopt;
  return std::string(text.data());
}

// "data" beside the folder of the plug-in's own file: build/data for
// build/bin/Masquer.so.
std::string DataBesidePlugin() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void *>(&DataBesidePlugin), &info) == 0 ||
      info.dli_fname == nullptr)
    return {};
  std::error_code ec;
  std::filesystem::path self = std::filesystem::absolute(info.dli_fname, ec);
  if (ec) return {};
  std::filesystem::path data = self.parent_path().parent_path() / "data";
  return std::filesystem::is_directory(data, ec) ? data.generic_string() : std::string();
}

}  // namespace

std::string ReadDataFolder() {
  for (const char *key : kSettingKeys) {
    if (std::optional<std::string> folder = ReadPathSetting(key)) return *folder;
  }
  std::string beside = DataBesidePlugin();
  return beside.empty() ? std::string(EHS_DefaultDataFolder()) : beside;
}

std::string DataPath(const std::string &folder, const char *relative) {
  if (!folder.empty() && folder.back() == '/') return folder + relative;
  return folder + '/' + relative;
}

}  // namespace masquer
