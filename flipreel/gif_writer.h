#pragma once
// Saving a GifImage through giflib.

#include <string>

#include "gif_image.h"

namespace flipreel {

// Writes `image` to `path` as a GIF89a file: a logical screen as large as the
// largest frame (0 x 0 without frames) and no global colour table; per frame,
// in this order, the "NETSCAPE2.0" application extension when the frame asks
// for it, a graphic control extension with the frame's delay (and its
// transparent index, if any), then the frame at (0, 0) with its own colour
// table (padded with black to a power of two) and LZW-coded pixels.
//
// The data goes to a new temporary file beside `path`, which is renamed onto
// `path` only once it is complete; on any failure the temporary file is
// removed and an existing `path` stays as it was. The file gets the usual
// permissions of a new file (0666 less the umask).
// Throws ToolError (EFCreateError) when the file cannot be created, written
// or renamed.
void WriteGifFile(const GifImage &image, const std::string &path);

}  // namespace flipreel
