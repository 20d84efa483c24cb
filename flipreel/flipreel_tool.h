#pragma once
// Flipreel: joins the numbered BMP frames prefix0.bmp, prefix1.bmp, ... into
// one animated GIF that loops forever.
//
// Command line: Flipreel prefix output fps bits (later parameters ignored)
//   prefix  frame N is the file prefix + N (decimal, no leading zeros) + ".bmp",
//           N = 0, 1, 2, ...; the series ends at the first missing number
//   output  the file the GIF is written to, GIF data whatever its extension
//   fps     frames per second, decimal integer; the delay of every frame is
//           100 / fps hundredths of a second, rounded half to even
//   bits    colour bits per pixel, 3 to 8: at most 2^bits colours per frame
//
// Standard output and exit code:
//   the one parameter --help     the usage; 0
//   fewer than four parameters   "Not enogh parameters!" and a line break; 1
//   any later error              "<class name>: <message>" and a line break; 2
//                                (the output file is left as it was)
//   success                      nothing; 0 (when not even frame 0 exists, the
//                                GIF has no frames and a warning naming the
//                                missing file goes to standard error)

#include <memory>

#include "bitmap.h"
#include "gif_image.h"

namespace flipreel {

// Releases any GIF image held by the tool and starts a new one with the
// given reduction bits (3..8, else ToolError GIFException "Invalid Bits Per
// Pixel value"). Frames are reduced by ChoosePalette and Floyd-Steinberg
// diffusion and stored LZW-coded.
void CreateGifImage(int bits);

// Adds `bitmap` to the held GIF and returns its frame index. Frame 0 first
// gets the loop-forever extension; every frame gets a graphic control
// extension with `delay` in hundredths of a second (0..65535, else ToolError
// GIFException "Invalid frame delay") and, when `transparent` is true, the
// palette index of its bottom-left pixel as the transparent colour.
// Requires a held GIF (CreateGifImage).
int AddGifFrame(const Bitmap &bitmap, bool transparent, int delay);

// Hands the held GIF to a new picture; the tool holds no GIF afterwards.
std::unique_ptr<Picture> DetachPicture();

// The frame delay in hundredths of a second for `fps` frames per second:
// 100 / fps to the nearest integer, half to even (fps 8 gives 12, 40 gives 2,
// 3 gives 33). Throws ToolError (EZeroDivide) for fps 0.
int FrameDelay(int fps);

// Decimal integer of `text` with an optional sign, the whole text; throws
// ToolError (EConvertError, "'<text>' is not a valid integer value").
int ParseInteger(const char *text);

// The whole run on the program's arguments (argv[0] is the program); returns
// the exit code. Prints only as stated in the header comment above.
int FlipreelMain(int argc, char **argv);

}  // namespace flipreel
