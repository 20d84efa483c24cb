#include "data_folder.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "effect_host/services.h"

namespace masquer {
namespace {

constexpr const char *kSettingKeys[] = {
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\MasquerPlugin",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Corvane\\MasquerPlugin",
};
// A settings value is read whole, however long; beyond this it is not a
// folder name and counts as absent.
constexpr size_t kMaxSettingBytes = size_t{1} << 20;

// The string value "path" of `key`, or empty when it is missing, not a
// string, or absurdly long.
std::string ReadPathSetting(const char *key) {
  for (size_t size = 1024; size <= kMaxSettingBytes; size *= 4) {
    std::vector<char> text(size);
    int32_t status = EHS_ReadSettingString(key, "path", text.data(), text.size());
    if (status == EHS_OK) return std::string(text.data());
    if (status != EHS_ERR_TOO_LONG) return {};
  }
  return {};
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
    std::string folder = ReadPathSetting(key);
    if (!folder.empty()) return folder;
  }
  std::string beside = DataBesidePlugin();
  return beside.empty() ? std::string(EHS_DefaultDataFolder()) : beside;
}

std::string DataPath(const std::string &folder, const char *relative) {
  if (!folder.empty() && folder.back() == '/') return folder + relative;
  return folder + '/' + relative;
}

}  // namespace masquer
