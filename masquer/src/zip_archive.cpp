/*
 * ZipArchiveWriter builds a zip in a temporary file made beside the target and renames it over the
 * target only in Commit. Open must succeed first; entries are then written one at a time through
 * BeginEntry, Write and EndEntry, which AddText and AddFile wrap, and entryOpen_ keeps at most one
 * entry open. fd_ reaches minizip through the callbacks' opaque pointer. Any path that does not
 * end in Commit ends in Abandon from the destructor, which closes minizip and unlinks the
 * temporary file.
 */
#include "zip_archive.h"

#include <minizip/zip.h>
#include <stdio.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>

#include "common/file_targets.h"
#include "export_codes.h"

namespace masquer {
namespace {

// minizip opens its file through these callbacks: "opening" hands it the
// descriptor CreateTemporaryBeside made (passed through `opaque`), so the name is never
// opened a second time; closing syncs the data before the rename.
voidpf OpenTakenFile(voidpf opaque, const void *, int) {
  int *fd = static_cast<int *>(opaque);
  FILE *file = fdopen(*fd, "wb");
  // fd_ becomes -1 only on success; on failure it stays set and Abandon closes it.
  if (file) *fd = -1;  // the stream owns it now
  return file;
}

int CloseSynced(voidpf, voidpf stream) {
  FILE *file = static_cast<FILE *>(stream);
  // Flush and fsync put the data on disk before the rename; fclose runs even when syncing failed,
  // and either failure returns -1.
  int synced = (std::fflush(file) == 0 && fsync(fileno(file)) == 0) ? 0 : -1;
  return (std::fclose(file) == 0 && synced == 0) ? 0 : -1;
}

}  // namespace

ZipArchiveWriter::ZipArchiveWriter(std::string target, const std::tm &stamp)
    : target_(std::move(target)), stamp_(stamp) {}

ZipArchiveWriter::~ZipArchiveWriter() { Abandon(); }

int ZipArchiveWriter::Open() {
  // Checked here and again in Commit, before the rename.
  if (!common::MayReplace(target_)) return kExportCannotCreate;
  fd_ = common::CreateTemporaryBeside(target_, temp_);
  if (fd_ < 0) {
    // Cleared so Abandon has no file to unlink.
    temp_.clear();
    return kExportCannotCreate;
  }
  zlib_filefunc64_def io;
  fill_fopen64_filefunc(&io);
  io.zopen64_file = OpenTakenFile;
  io.zclose_file = CloseSynced;
  io.opaque = &fd_;
  // The name given here is ignored by OpenTakenFile, which takes the descriptor from opaque;
  // reads, writes and seeks stay with fill_fopen64_filefunc's defaults.
  zip_ = zipOpen2_64(temp_.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
  return zip_ ? kExportOk : kExportCannotCreate;
}

int ZipArchiveWriter::BeginEntry(const std::string &name) {
  if (!zip_ || entryOpen_) return kExportEntryFailed;
  zip_fileinfo info{};
  info.tmz_date.tm_sec = static_cast<uInt>(stamp_.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(stamp_.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(stamp_.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(stamp_.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(stamp_.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(stamp_.tm_year);
  int r = zipOpenNewFileInZip3(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                               Z_DEFLATED, 1, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0);
  if (r != ZIP_OK) return kExportEntryFailed;
  entryOpen_ = true;
  return kExportOk;
}

int ZipArchiveWriter::Write(const void *data, size_t size) {
  if (!entryOpen_) return kExportEntryFailed;
  const char *bytes = static_cast<const char *>(data);
  // zipWriteInFileInZip takes an unsigned length; large pieces go in parts.
  while (size > 0) {
    // At most 2^30 bytes a call: 3 GiB goes in three pieces.
    unsigned piece = static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30));
    if (zipWriteInFileInZip(zip_, bytes, piece) != ZIP_OK) return kExportEntryFailed;
    bytes += piece;
    size -= piece;
  }
  return kExportOk;
}

int ZipArchiveWriter::EndEntry() {
  if (!entryOpen_) return kExportEntryFailed;
  // Cleared before closing, so a failed close still leaves no entry marked open.
  entryOpen_ = false;
  return zipCloseFileInZip(zip_) == ZIP_OK ? kExportOk : kExportEntryFailed;
}

int ZipArchiveWriter::AddText(const std::string &name, const std::string &text) {
  int r = BeginEntry(name);
  if (r == 0) r = Write(text.data(), text.size());
  if (r == 0) r = EndEntry();
  return r;
}

int ZipArchiveWriter::AddFile(const std::string &name, const std::string &path, char *buffer,
                              size_t bufferSize, int missingCode) {
  // Opened before BeginEntry, so a missing file adds no entry and returns missingCode.
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return missingCode;
  int r = BeginEntry(name);
  while (r == 0) {
    size_t got = std::fread(buffer, 1, bufferSize, file);
    if (got > 0) r = Write(buffer, got);
    // A short read ends the copy: at end of file with success, or with kExportEntryFailed when
    // ferror reports a read error.
    if (got < bufferSize) {
      if (std::ferror(file)) r = kExportEntryFailed;
      break;
    }
  }
  std::fclose(file);
  // Closes the entry even after a failure; an earlier error wins over the close's code.
  if (entryOpen_) {
    int closed = EndEntry();
    if (r == 0) r = closed;
  }
  return r;
}

int ZipArchiveWriter::Commit() {
  if (!zip_ || entryOpen_) return kExportEntryFailed;
  int r = zipClose(zip_, nullptr);
  // Nulled so Abandon does not close it twice; temp_ is still set, so a failure after this leaves
  // Abandon to unlink the temporary file.
  zip_ = nullptr;
  if (r != ZIP_OK) return kExportEntryFailed;
  // rename replaces the target itself, never a file a link there points to;
  // what is no file (a device, say) is never replaced.
  if (!common::MayReplace(target_)) return kExportCannotCreate;
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return kExportCannotCreate;
  // Cleared so Abandon leaves the placed archive's former temporary name alone.
  temp_.clear();
  return kExportOk;
}

void ZipArchiveWriter::Abandon() {
  if (zip_) {
    if (entryOpen_) zipCloseFileInZip(zip_);
    zipClose(zip_, nullptr);
    zip_ = nullptr;
  }
  entryOpen_ = false;
  // fd_ is still set only when minizip never took the descriptor.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace masquer
