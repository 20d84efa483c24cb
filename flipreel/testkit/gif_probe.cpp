/*
 * Runs an external probe on a GIF and gathers what it reports. The probe prints a
 * whitespace-separated report of keywords and values, which is parsed into the result. It also
 * writes the decoded frames as raw RGB to "<gif>.rgb", which is read in and then deleted.
 * `decoded` becomes true only when the raw size matches the reported size and frame count.
 */
#include "gif_probe.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "run_program.h"

namespace flipreel::testkit {

ProbedGif ProbeGif(const std::string &gifPath) {
  ProbedGif gif;
  const std::string rawPath = gifPath + ".rgb";
  const ProgramResult run = RunProgram({FLIPREEL_PYTHON, FLIPREEL_GIF_PROBE, gifPath, rawPath});
  gif.report = run.output;
  // On a failed run only the report is kept, for messages, and `decoded` stays false.
  if (run.exitCode != 0) return gif;

  std::istringstream lines(run.output);
  std::string word;
  while (lines >> word) {
    if (word == "format")
      lines >> gif.format;
    else if (word == "size")
      lines >> gif.width >> gif.height;
    else if (word == "frames")
      lines >> gif.frameCount;
    else if (word == "loop")
      lines >> gif.loop;
    else if (word == "transparency")
      lines >> gif.transparency;
    else if (word == "frame") {
      int index = 0;
      ProbedFrame frame;
      // The frame number is read and discarded; frames are kept in the order they are reported.
      lines >> index >> frame.durationMs >> frame.colours;
      gif.frames.push_back(std::move(frame));
    }
  }
  std::ifstream raw(rawPath, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(raw), {}};
  unlink(rawPath.c_str());
  const size_t frameBytes = size_t(gif.width) * size_t(gif.height) * 3;
  // Each frame needs width × height × 3 bytes. For example, a 4 × 2 GIF with 3 frames needs 72
  // bytes; any other size leaves `decoded` false.
  if (bytes.size() != frameBytes * gif.frames.size()) return gif;
  for (size_t i = 0; i < gif.frames.size(); ++i) {
    Bitmap &pixels = gif.frames[i].pixels;
    pixels.width = gif.width;
    pixels.height = gif.height;
    pixels.rgb.assign(bytes.begin() + std::ptrdiff_t(i * frameBytes),
                      bytes.begin() + std::ptrdiff_t((i + 1) * frameBytes));
  }
  gif.decoded = true;
  return gif;
}

double Psnr(const Bitmap &a, const Bitmap &b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.rgb.size(); ++i) {
    const double d = double(a.rgb[i]) - double(b.rgb[i]);
    sum += d * d;
  }
  // Equal images give infinity rather than dividing by a zero error.
  if (sum == 0.0) return std::numeric_limits<double>::infinity();
  // This is 10·log10(255² / MSE) with MSE = sum / n. For example, n = 3 and sum = 3 give MSE 1,
  // which is about 48.13 dB.
  return 10.0 * std::log10(255.0 * 255.0 * double(a.rgb.size()) / sum);
}

}  // namespace flipreel::testkit
