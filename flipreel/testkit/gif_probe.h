#pragma once
// An independent look at a written GIF: Pillow decodes it (gif_probe.py).

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap.h"

namespace flipreel::testkit {

struct ProbedFrame {
  int durationMs = -1;
  int colours = 0;
  Bitmap pixels;  // as a viewer shows the frame
};

struct ProbedGif {
  bool decoded = false;  // false when Pillow refused the file
  std::string report;    // the probe's whole output, for failure messages
  std::string format;
  int32_t width = 0, height = 0;
  int frameCount = 0;
  std::string loop;          // "0" for loop forever, "none" without the extension
  std::string transparency;  // frame 0's transparent index, "none" without one
  std::vector<ProbedFrame> frames;
};

// Decodes `gifPath` with the Python interpreter and probe script given at
// build time.
ProbedGif ProbeGif(const std::string &gifPath);

// Peak signal-to-noise ratio in dB of `b` against `a` over all three
// channels (same size); infinity when they are equal.
double Psnr(const Bitmap &a, const Bitmap &b);

}  // namespace flipreel::testkit
