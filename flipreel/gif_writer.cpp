/*
 * Saves a GifImage through giflib into a temporary file beside the target, then renames it onto
 * the target. WriteGifFile checks that the path may be replaced and creates the temporary file.
 * WriteAll then drives a Writer that owns the giflib handle: the screen descriptor goes first,
 * then each frame's extensions and image, and finally an explicit Close. Every failure becomes a
 * ToolError through Fail, and WriteGifFile removes the temporary file before rethrowing.
 */
#include "gif_writer.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/file_targets.h"
#include "tool_error.h"

namespace flipreel {
namespace {

[[noreturn]] void Fail(const std::string &path, const std::string &reason) {
  throw ToolError(kCreateError, "Cannot create file \"" + path + "\". " + reason);
}

std::string GifReason(int code) {
  const char *text = GifErrorString(code);
  // Falls back to the numeric code when giflib has no text for it.
  return text ? text : "GIF error " + std::to_string(code);
}

// The smallest power of two, at least 2, that holds `count` colours, and its
// exponent.
int TableBits(size_t count) {
  // Starting at 1 makes the table at least two entries. For example, a count of 5 gives 3 (8
  // entries), and counts 0, 1 and 2 all give 1.
  int bits = 1;
  while ((size_t(1) << bits) < count) ++bits;
  return bits;
}

// Creates the temporary file beside `path` and gives it the permissions a
// new file would get; returns its descriptor and name.
int CreateTemporary(const std::string &path, std::string &name) {
  const int fd = common::CreateTemporaryBeside(path, name);
  if (fd < 0) Fail(path, std::strerror(errno));
  return fd;
}

// Owns the giflib writer of the temporary file; closing it also closes the
// descriptor.
class Writer {
 public:
  Writer(int fd, const std::string &path) : path_(path) {
    int error = 0;
    gif_ = EGifOpenFileHandle(fd, &error);
    if (!gif_) {
      // The descriptor belongs to no giflib handle yet, so it is closed here before throwing.
      close(fd);
      Fail(path_, GifReason(error));
    }
    // Asks for the GIF89a header, which the application and graphic control extensions need.
    EGifSetGifVersion(gif_, true);
  }
  ~Writer() {
    // Runs only when Close was not reached, for example on an exception, and then closes without
    // reporting an error.
    if (gif_) EGifCloseFile(gif_, nullptr);
  }
  void Check(int result) const {
    if (result != GIF_OK) Fail(path_, GifReason(gif_->Error));
  }
  [[noreturn]] void FailWith(const std::string &reason) const { Fail(path_, reason); }
  void Close() {
    int error = 0;
    const int result = EGifCloseFile(gif_, &error);
    // Cleared before the check so that the destructor does not close the handle a second time
    // after a failed close.
    gif_ = nullptr;
    if (result != GIF_OK) Fail(path_, GifReason(error));
  }
  GifFileType *get() const { return gif_; }

 private:
  GifFileType *gif_ = nullptr;
  std::string path_;
};

void PutLoopForever(const Writer &gif) {
  static const char kName[] = "NETSCAPE2.0";
  const unsigned char loop[3] = {1, 0, 0};  // sub-block 1, loop count 0 (forever), little endian
  gif.Check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE));
  // The application identifier block is 11 bytes, so the terminating NUL of `kName` is not
  // written.
  gif.Check(EGifPutExtensionBlock(gif.get(), 11, kName));
  gif.Check(EGifPutExtensionBlock(gif.get(), 3, loop));
  gif.Check(EGifPutExtensionTrailer(gif.get()));
}

void PutGraphicControl(const Writer &gif, const GifFrame &frame) {
  GraphicsControlBlock block{};
  block.DisposalMode = DISPOSAL_UNSPECIFIED;
  block.UserInputFlag = false;
  block.DelayTime = frame.delay;
  block.TransparentColor =
      frame.transparentIndex >= 0 ? frame.transparentIndex : NO_TRANSPARENT_COLOR;
  GifByteType bytes[4];
  // The encoded graphic control block is four bytes, and `bytes` is sized for exactly that.
  const size_t length = EGifGCBToExtension(&block, bytes);
  gif.Check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), bytes));
}

void PutFrame(const Writer &gif, const GifFrame &frame) {
  // Entries past the palette stay black, padding the table to the power-of-two size the descriptor
  // records.
  std::vector<GifColorType> colours(size_t(1) << TableBits(frame.palette.size()),
                                    GifColorType{0, 0, 0});
  for (size_t i = 0; i < frame.palette.size(); ++i)
    colours[i] = {frame.palette[i].r, frame.palette[i].g, frame.palette[i].b};
  ColorMapObject *map = GifMakeMapObject(int(colours.size()), colours.data());
  if (!map) gif.FailWith("out of memory");
  const int described = EGifPutImageDesc(gif.get(), 0, 0, frame.width, frame.height, false, map);
  // Freed before the result is checked, so a failed descriptor write cannot leak the map.
  GifFreeMapObject(map);
  gif.Check(described);
  std::vector<GifPixelType> row(size_t(frame.width));
  for (int32_t y = 0; y < frame.height; ++y) {
    // EGifPutLine takes a non-const pointer, so each row is copied out of the const frame rather
    // than passed directly.
    std::copy_n(frame.indices.data() + size_t(y) * size_t(frame.width), row.size(), row.data());
    gif.Check(EGifPutLine(gif.get(), row.data(), frame.width));
  }
}

void WriteAll(const GifImage &image, int fd, const std::string &path) {
  Writer gif(fd, path);
  int32_t width = 0, height = 0;
  for (const GifFrame &frame : image.Frames()) {
    width = std::max(width, frame.width);
    height = std::max(height, frame.height);
  }
  // No global colour table is written (nullptr), background index 0; every frame carries its own
  // table.
  gif.Check(EGifPutScreenDesc(gif.get(), width, height, image.Bits(), 0, nullptr));
  for (const GifFrame &frame : image.Frames()) {
    // The loop extension, when asked for, comes before that frame's graphic control extension.
    if (frame.loopForever) PutLoopForever(gif);
    PutGraphicControl(gif, frame);
    PutFrame(gif, frame);
  }
  gif.Close();
}

}  // namespace

void WriteGifFile(const GifImage &image, const std::string &path) {
  // When replacement is refused, `what` holds the reason, which becomes the sentence "It <what>."
  if (std::string what; !common::MayReplace(path, &what)) Fail(path, "It " + what + ".");
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  try {
    WriteAll(image, fd, path);
  } catch (...) {
    // Any exception, from giflib or from Fail, removes the incomplete temporary file before
    // propagating.
    unlink(temporary.c_str());
    throw;
  }
  // Because the temporary file sits beside `path`, the rename replaces the target in one step, and
  // `path` never holds partial data.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    unlink(temporary.c_str());
    Fail(path, reason);
  }
}

}  // namespace flipreel
