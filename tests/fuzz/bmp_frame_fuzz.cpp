// Flipreel's BMP frames through its reader. The Flipreel tests also drive
// this entry with a fixed set of mutated headers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  std::FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "rb");
  if (!file) return 0;
  flipreel::Bitmap frame;
  const flipreel::BmpStatus status = flipreel::ReadBmp(file, frame);
  std::fclose(file);
  // An accepted frame is whole; its pixels came from inside the input.
  if (status == flipreel::BmpStatus::kOk &&
      (frame.width <= 0 || frame.height <= 0 ||
       frame.rgb.size() != size_t(frame.width) * size_t(frame.height) * 3 ||
       frame.rgb.size() > size * 3))
    std::abort();
  return 0;
}
