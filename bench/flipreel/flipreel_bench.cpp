// Flipreel against ImageMagick's convert on the same BMP frames: the whole
// run of each program (start, read, reduce to 256 colours with
// Floyd-Steinberg diffusion, write), wall-clock time per frame, and the mean
// PSNR of the frames as Pillow decodes them against the source frames.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "gif_probe.h"
#include "run_program.h"
#include "synthetic_frames.h"

namespace {

using namespace flipreel;

struct FrameSet {
  std::string dir;
  std::string prefix;
  std::vector<std::string> files;
  std::vector<Bitmap> frames;
};

// Rendered-looking frames: a head over a soft gradient, moving a little from
// frame to frame, with every fourth frame a full-colour gradient.
FrameSet MakeFrames(int32_t width, int32_t height, int count) {
  FrameSet set;
  // mkdtemp replaces the XXXXXX in the buffer of pattern itself, so on success pattern holds the
  // created folder's path; if it returns null, the frames go directly into /tmp.
  std::string pattern = (std::filesystem::temp_directory_path() / "flipreel-bench-XXXXXX").string();
  set.dir = mkdtemp(pattern.data()) ? pattern : "/tmp";
  set.prefix = set.dir + "/frame";
  for (int n = 0; n < count; ++n) {
    // Frames 3, 7, 11 and so on are gradients: 12 of the 50 small frames and 5 of the 20 large
    // ones; the rest are heads.
    set.frames.push_back(n % 4 == 3 ? testkit::GradientFrame(width, height, n)
                                    : testkit::HeadFrame(width, height, n));
    // The names are the prefix plus an unpadded index (frame0.bmp, frame1.bmp, ...), kept in the
    // same order as frames, so GIF frame i is later compared with frames[i].
    set.files.push_back(set.prefix + std::to_string(n) + ".bmp");
    testkit::WriteFile(set.files.back(), testkit::EncodeBmp(set.frames.back()));
  }
  return set;
}

double MeanPsnr(const FrameSet &set, const std::string &gifPath) {
  const testkit::ProbedGif gif = testkit::ProbeGif(gifPath);
  // A GIF that does not decode, or has a different number of frames, scores 0.0 instead of being
  // compared frame by frame against the wrong sources.
  if (!gif.decoded || gif.frames.size() != set.frames.size()) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < set.frames.size(); ++i)
    sum += testkit::Psnr(set.frames[i], gif.frames[i].pixels);
  return sum / double(set.frames.size());
}

void RunEncoder(benchmark::State &state, int32_t width, int32_t height, int count,
                bool imageMagick) {
  // Making and writing the frames happens once per benchmark, before the timed loop.
  const FrameSet set = MakeFrames(width, height, count);
  const std::string output = set.dir + "/out.gif";
  std::vector<std::string> argv;
  if (imageMagick) {
    argv = {IMAGEMAGICK_CONVERT,
            "-dither",
            "FloydSteinberg",
            "-colors",
            "256",
            "-delay",
            "12",
            "-loop",
            "0"};
    // convert gets every frame file by name, in order, followed by the output path.
    argv.insert(argv.end(), set.files.begin(), set.files.end());
    argv.push_back(output);
  } else {
    // Flipreel gets only the prefix and the output path, and finds the frames itself.
    argv = {FLIPREEL_EXE, set.prefix, output, "8", "8"};
  }
  std::chrono::duration<double, std::milli> elapsed{0};
  // Each iteration is a whole process run, timed by hand so the per-frame counter covers exactly
  // that run.
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // After SkipWithError, the loop ends when the current iteration finishes.
    if (testkit::RunProgram(argv).exitCode != 0) state.SkipWithError("the encoder failed");
    elapsed += std::chrono::steady_clock::now() - start;
  }
  // The time is divided by the iterations and then by the frames: 3 runs totalling 1500 ms on 50
  // frames give 10 ms per frame.
  state.counters["ms_per_frame"] = elapsed.count() / double(state.iterations()) / count;
  // The PSNR comes from the GIF left by the last run and is measured after all timing.
  state.counters["psnr_dB"] = MeanPsnr(set, output);
  std::filesystem::remove_all(set.dir);
}

void Register() {
  struct Case {
    int32_t width, height;
    int count;
  };
  // Both sizes run with both encoders, and each case gets its own frame count.
  for (const Case c : {Case{128, 128, 50}, Case{640, 480, 20}}) {
    for (const bool imageMagick : {false, true}) {
      // For example "Flipreel/128x128x50" or "ImageMagick/640x480x20".
      const std::string name = std::string(imageMagick ? "ImageMagick" : "Flipreel") + "/" +
                               std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                               std::to_string(c.count);
      // A fixed count of 3 iterations keeps the number of whole-program runs small, and real time
      // is reported.
      benchmark::RegisterBenchmark(name.c_str(),
                                   [c, imageMagick](benchmark::State &state) {
                                     RunEncoder(state, c.width, c.height, c.count, imageMagick);
                                   })
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
    }
  }
}

}  // namespace

int main(int argc, char **argv) {
  // The cases are registered at run time because their names are built from the cases, and this
  // must happen before RunSpecifiedBenchmarks.
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
