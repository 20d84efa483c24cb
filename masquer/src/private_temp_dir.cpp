#include "private_temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "effect_host/services.h"

namespace masquer {

std::string HostTempFolder() {
  char folder[4096];
  if (EHS_GetTempFolder(folder, sizeof folder) <= 0) return std::string();
  return folder;
}

PrivateTempDir::PrivateTempDir() {
  std::string base = HostTempFolder();
  if (base.empty()) return;
  std::string pattern = base + "masquer-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp creates the folder with mode 0700 under a name no one else holds.
  if (mkdtemp(name.data()) == nullptr) return;
  path_ = std::string(name.data()) + "/";
}

PrivateTempDir::~PrivateTempDir() {
  if (path_.empty()) return;
  // remove_all deletes links themselves, never what they point to.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace masquer
