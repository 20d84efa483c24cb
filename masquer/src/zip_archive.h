// A zip archive written in one go and put in place only when complete.
//
// The archive is written to a new file beside the target (the target's
// name + ".XXXXXX", made exclusively with mkstemp, so no existing file or
// link is opened) and renamed over the target by Commit(). An archive that
// is not committed, because writing failed or the caller gave up, is
// deleted: a failed save leaves no half archive and keeps a file that was
// there before.
//
// Entries are deflated (method 8, level 1, raw deflate with window bits
// -15, memory level 8, default strategy), without password, zip64
// extension, extra fields or comments, and all carry the one time stamp
// given at construction, with DOS date 0 and attributes 0. Names are
// written as given (the template's names use '\' inside, as its readers
// expect).
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace masquer {

class ZipArchiveWriter {
 public:
  // `target`: where the archive goes; `stamp`: broken-down UTC time.
  ZipArchiveWriter(std::string target, const std::tm &stamp);
  ~ZipArchiveWriter();
  ZipArchiveWriter(const ZipArchiveWriter &) = delete;
  ZipArchiveWriter &operator=(const ZipArchiveWriter &) = delete;

  // Creates the temporary file and starts the archive; 0 or
  // kExportCannotCreate (-11).
  int Open();

  // An entry written piece by piece; each returns 0 or kExportEntryFailed (-5).
  int BeginEntry(const std::string &name);
  int Write(const void *data, size_t size);
  int EndEntry();

  // A whole entry of `text`; 0 or -5.
  int AddText(const std::string &name, const std::string &text);

  // A whole entry holding the file at `path`, copied through `buffer`
  // (`bufferSize` bytes) chunk by chunk; 0, `missingCode` when the file
  // cannot be opened, -5 when it cannot be read or the entry written.
  int AddFile(const std::string &name, const std::string &path, char *buffer, size_t bufferSize,
              int missingCode);

  // Finishes the archive and renames it to the target; 0, -5 when the
  // archive cannot be finished, -11 when it cannot be put in place.
  int Commit();

 private:
  void Abandon();

  std::string target_;
  std::string temp_;
  std::tm stamp_;
  void *zip_ = nullptr;  // minizip's zipFile
  int fd_ = -1;          // the temporary file until minizip takes it over
  bool entryOpen_ = false;
};

}  // namespace masquer
