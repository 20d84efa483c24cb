// The private folder of one export.
//
// Every export (the GIF preview, the template's still and preview) writes
// its working files into a folder of its own: made with mkdtemp under the
// host's temporary folder, so it has a fresh unpredictable name and mode
// 0700. No other user can read, replace or plant a link among the files in
// it, and the fixed file names of the exports ("masquer-preview-frame0.bmp",
// "masquer-previewtmp.gif", ...) never meet another process's files. The
// folder and everything in it is removed when the object goes, on every
// path out of the export.
#pragma once

#include <string>

namespace masquer {

// The host's temporary folder with a trailing '/', or "" when the host
// reports none that fits.
std::string HostTempFolder();

class PrivateTempDir {
 public:
  // Makes the folder; ok() tells whether that worked.
  PrivateTempDir();
  ~PrivateTempDir();
  PrivateTempDir(const PrivateTempDir &) = delete;
  PrivateTempDir &operator=(const PrivateTempDir &) = delete;

  bool ok() const { return !path_.empty(); }
  // The folder with a trailing '/'; "" when it could not be made.
  const std::string &path() const { return path_; }
  // The path of `name` inside the folder.
  std::string File(const std::string &name) const { return path_ + name; }

 private:
  std::string path_;
};

}  // namespace masquer
