/*
 * Runs the command-line tool. It parses the frame rate and colour bits, creates the shared GIF,
 * then reads prefix0.bmp, prefix1.bmp and so on until a number has no file, adding each one as a
 * frame. Finally it moves the GIF into a picture that writes the output. Errors travel as
 * exceptions to FlipreelMain, which prints them and returns 2. The GIF sits in one process-wide
 * pointer, so CreateGifImage must run before AddGifFrame, and DetachPicture leaves that pointer
 * empty.
 */
#include "flipreel_tool.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "bmp_reader.h"
#include "tool_error.h"

namespace flipreel {
namespace {

constexpr const char *kUsage =
    "usage: Flipreel prefix output fps bits\n"
    "Joins the frames prefix0.bmp, prefix1.bmp, ... (up to the first missing\n"
    "number) into one looping animated GIF written to output; fps frames a\n"
    "second, at most 2^bits colours a frame (bits 3 to 8).\n"
    "exit codes: 0 success, 1 too few parameters, 2 any error\n";

// The GIF under construction, process-wide; released at exit if still held.
std::unique_ptr<GifImage> gGif;

bool FileExists(const std::string &name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0;
}

void LoadBitmap(const std::string &name, Bitmap &bitmap) {
  const BmpStatus status = ReadBmpFile(name.c_str(), bitmap);
  if (status == BmpStatus::kCannotOpen)
    throw ToolError(kOpenError, "Cannot open file \"" + name + "\". " + BmpStatusText(status));
  if (status != BmpStatus::kOk) throw ToolError(kInvalidGraphic, "Bitmap image is not valid");
}

void Run(const char *prefix, const char *output, const char *fpsText, const char *bitsText) {
  const int fps = ParseInteger(fpsText);
  const int bits = ParseInteger(bitsText);
  // Created before any frame is looked for, so errors from CreateGifImage come before any frame
  // error.
  CreateGifImage(bits);
  {
    // One bitmap is reused for every frame; ReadBmpFile replaces it only when the read succeeds.
    Bitmap bitmap;
    for (long long n = 0;; ++n) {
      const std::string name = prefix + std::to_string(n) + ".bmp";
      if (!FileExists(name)) {
        // A mistyped prefix would otherwise pass unnoticed.
        if (n == 0)
          std::fprintf(stderr, "Flipreel: warning: no frame \"%s\"; the GIF has no frames\n",
                       name.c_str());
        break;
      }
      LoadBitmap(name, bitmap);
      // A negative rate has no delay, even where 100 / fps rounds to 0.
      if (fps < 0) throw ToolError(kGifException, "Invalid frame delay");
      AddGifFrame(bitmap, false, FrameDelay(fps));
    }
  }
  DetachPicture()->SaveToFile(output);
}

}  // namespace

void CreateGifImage(int bits) {
  gGif.reset();
  // The old GIF is released before the new one is built, so two are never held at once.
  gGif = std::make_unique<GifImage>(bits);
}

int AddGifFrame(const Bitmap &bitmap, bool transparent, int delay) {
  if (delay < 0 || delay > 65535) throw ToolError(kGifException, "Invalid frame delay");
  GifFrame &frame = gGif->AddFrame(bitmap);
  const int index = int(gGif->Frames().size()) - 1;
  // Only frame 0 carries the loop-forever flag.
  frame.loopForever = index == 0;
  frame.delay = uint16_t(delay);
  if (transparent && !frame.indices.empty())
    frame.transparentIndex = frame.indices[size_t(frame.height - 1) * size_t(frame.width)];
  return index;
}

std::unique_ptr<Picture> DetachPicture() { return std::make_unique<Picture>(std::move(gGif)); }

int FrameDelay(int fps) {
  if (fps == 0) throw ToolError(kZeroDivide, "Floating point division by zero");
  // Exact in integers: 100 / fps = q + r / fps with 0 <= r < |fps|, and the
  // quotient is a half exactly when 2r = |fps|, where the even neighbour wins.
  const int q = 100 / fps;
  // fps 7: q 14, 100 % 7 is 2, twiceR 4 < 7, so 14. fps 6: q 16, twiceR 8 > 6, so 17. fps -6: q
  // -16, 100 % -6 is 4, twiceR 8 > 6, so -17.
  const int twiceR = 2 * (100 % fps);
  const long long absFps = fps < 0 ? -static_cast<long long>(fps) : fps;  // -INT_MIN overflows int
  const int awayFromZero = fps < 0 ? -1 : 1;
  if (twiceR > absFps || (twiceR == absFps && q % 2 != 0)) return q + awayFromZero;
  return q;
}

int ParseInteger(const char *text) {
  const char *first = text;
  const char *last = text + std::strlen(text);
  // from_chars takes no leading '+', so one is skipped here, except when it is the whole text or
  // comes before '-', which would otherwise let "+-5" read as -5.
  if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // end != last refuses trailing text such as "12a", and a value outside int such as "99999999999"
  // fails through the error code.
  if (first == last || error != std::errc() || end != last)
    throw ToolError(kConvertError, std::string("'") + text + "' is not a valid integer value");
  return value;
}

int FlipreelMain(int argc, char **argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 5) {
    std::fputs("Not enogh parameters!\n", stdout);
    return 1;
  }
  try {
    Run(argv[1], argv[2], argv[3], argv[4]);
  } catch (const ToolError &error) {
    // ClassName gives the first part of the printed line, before the message.
    std::printf("%s: %s\n", error.ClassName().c_str(), error.what());
    return 2;
  } catch (const std::bad_alloc &) {
    std::fputs("EOutOfMemory: Out of memory\n", stdout);
    return 2;
  } catch (const std::exception &error) {
    std::printf("Exception: %s\n", error.what());
    return 2;
  }
  return 0;
}

}  // namespace flipreel
