#pragma once
// Reading a frame from a Windows BMP file.

#include <cstdint>
#include <cstdio>

#include "bitmap.h"

namespace flipreel {

// Why a BMP file was refused. Every field of the file and info headers is
// checked before any pixel memory is allocated, so a malformed or truncated
// file ends in one of these codes and never in a crash or a huge allocation.
enum class BmpStatus : int32_t {
  kOk = 0,
  kCannotOpen,      // the file cannot be opened or read
  kTruncated,       // the file ends inside a header or inside the pixel rows
  kBadSignature,    // the first two bytes are not "BM"
  kBadFileSize,     // the size in the file header exceeds the file
  kBadReserved,     // a reserved field of the file header is not 0
  kBadHeaderSize,   // the info header is not one of 40, 52, 56, 108, 124 bytes
  kBadDimensions,   // width <= 0, height 0, or a side beyond 65535
  kBadPlanes,       // planes is not 1
  kBadBitCount,     // bits per pixel is not 24 or 32
  kBadCompression,  // neither uncompressed nor (32-bit only) the standard BGRA bit fields
  kBadImageSize,    // a non-zero image size smaller than the pixel rows
  kBadColourCount,  // colours used / important out of range
  kBadPixelOffset,  // pixel data starting inside the headers or ending past the file
};

// Short English text for a status, for diagnostics.
const char *BmpStatusText(BmpStatus status);

// Reads the BMP file at `path` into `out` (top row first, RGB).
// Accepted: uncompressed 24-bit and 32-bit files, bottom-up (height > 0) or
// top-down (height < 0), and 32-bit files with bit fields that put blue,
// green, red and alpha in bytes 0, 1, 2, 3. The alpha byte is ignored: the
// frames are flattened before they are saved. Any other file is refused with
// the matching status; `out` is left unchanged unless the status is kOk.
BmpStatus ReadBmpFile(const char *path, Bitmap &out);

// The same from an open, seekable stream, read from its start.
BmpStatus ReadBmp(std::FILE *file, Bitmap &out);

}  // namespace flipreel
