/*
 * Tests the Flipreel tool both in process (FrameDelay, ParseInteger, the GIF-building calls and
 * FlipreelMain) and as a separate program started from FLIPREEL_EXE through RunProgram. Each
 * FlipreelRun test owns a scratch directory: frames are written there as the prefix plus a number
 * plus ".bmp", the GIF goes to out.gif, and Probe decodes it and checks frame count, looping, each
 * frame's duration and palette size. Error cases pin the exit code, the exact printed class and
 * message, and that no output or temporary file is left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "flipreel_tool.h"
#include "gif_probe.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "synthetic_frames.h"
#include "tool_error.h"

namespace flipreel {
namespace {

using testkit::ProbedGif;

class FlipreelRun : public ::testing::Test {
 protected:
  std::string Prefix() const { return dir_ / "frame"; }
  std::string Output() const { return dir_ / "out.gif"; }

  // Writes prefix + n + ".bmp", the numbered series the tool reads.
  void WriteFrame(int n, const Bitmap &frame, int bitCount = 24) {
    ASSERT_TRUE(testkit::WriteFile(Prefix() + std::to_string(n) + ".bmp",
                                   testkit::EncodeBmp(frame, bitCount)));
  }
  testkit::ProgramResult Run(std::vector<std::string> args) const {
    // The program path goes first, as argv[0].
    args.insert(args.begin(), FLIPREEL_EXE);
    return testkit::RunProgram(args);
  }
  testkit::ProgramResult Run(const std::string &output, const std::string &fps,
                             const std::string &bits) const {
    return Run({Prefix(), output, fps, bits});
  }
  static std::string Contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Decodes the GIF and checks what every produced GIF must hold.
  static ProbedGif Probe(const std::string &path, int frames, int durationMs, int bits) {
    ProbedGif gif = testkit::ProbeGif(path);
    EXPECT_TRUE(gif.decoded) << gif.report;
    EXPECT_EQ(gif.format, "GIF");
    EXPECT_EQ(gif.frameCount, frames);
    // A loop count of 0 is the GIF convention for repeating without end.
    EXPECT_EQ(gif.loop, "0");
    for (const testkit::ProbedFrame &frame : gif.frames) {
      // GIF delays are in hundredths of a second, so fps 8 gives a delay of 12 and 120 ms.
      EXPECT_EQ(frame.durationMs, durationMs);
      // Each frame may use at most 2^bits colours.
      EXPECT_LE(frame.colours, 1 << bits);
    }
    return gif;
  }

  testing::ScratchDir dir_;
};

// 100/8 = 12.5 rounds to 12 and 100/200 = 0.5 to 0 (half to even), 100/6 = 16.7 to 17, 100/67 =
// 1.49 to 1; negative fps gives a negative delay.
TEST(FrameDelay, HundredOverFpsRoundedHalfToEven) {
  const std::pair<int, int> table[] = {{8, 12}, {40, 2}, {3, 33},  {1, 100}, {6, 17},   {24, 4},
                                       {25, 4}, {30, 3}, {200, 0}, {67, 1},  {-8, -12}, {-6, -17}};
  for (const auto &[fps, delay] : table) EXPECT_EQ(FrameDelay(fps), delay) << fps;
  EXPECT_THROW(FrameDelay(0), ToolError);
}

TEST(FrameDelay, ExtremeFpsRoundToZero) {
  // 100 divided by either extreme is far below one half, so both round to 0.
  EXPECT_EQ(FrameDelay(std::numeric_limits<int>::min()), 0);
  EXPECT_EQ(FrameDelay(std::numeric_limits<int>::max()), 0);
}

TEST(ParseInteger, AcceptsSignedDecimalsOnly) {
  EXPECT_EQ(ParseInteger("8"), 8);
  EXPECT_EQ(ParseInteger("+8"), 8);
  EXPECT_EQ(ParseInteger("-12"), -12);
  // Rejects empty text, leading spaces, trailing text, decimals, a lone or doubled sign and values
  // outside int.
  for (const char *bad : {"", "x", "8x", " 8", "1.5", "+", "+-3", "99999999999"}) {
    EXPECT_THROW(ParseInteger(bad), ToolError) << bad;
  }
}

TEST_F(FlipreelRun, OnlyATransparentFrameMarksItsBottomLeftColour) {
  // White with one black pixel: the exact palette is {black, white}, and
  // the bottom-left pixel is white, index 1.
  Bitmap frame = testkit::BandFrame(4, 4, 1);
  std::fill(frame.rgb.begin(), frame.rgb.end(), 255);
  std::fill_n(frame.rgb.begin(), 3, 0);
  // Builds a GIF in process with 8 bits; the frames come back numbered 0 and 1, and a delay of 7
  // shows up as 70 ms.
  CreateGifImage(8);
  EXPECT_EQ(AddGifFrame(frame, true, 7), 0);
  EXPECT_EQ(AddGifFrame(frame, false, 7), 1);
  DetachPicture()->SaveToFile(Output());
  const ProbedGif gif = Probe(Output(), 2, 70, 8);
  EXPECT_EQ(gif.transparency, "1");

  // A GIF whose only frame is opaque must report no transparency.
  CreateGifImage(8);
  AddGifFrame(frame, false, 7);
  DetachPicture()->SaveToFile(Output());
  EXPECT_EQ(Probe(Output(), 1, 70, 8).transparency, "none");
}

TEST_F(FlipreelRun, FewerThanFourParametersIsRefusedWithExitCodeOne) {
  // Tries zero to three of the four required arguments.
  for (size_t count = 0; count < 4; ++count) {
    std::vector<std::string> args{Prefix(), Output(), "8", "8"};
    args.resize(count);
    const testkit::ProgramResult run = Run(args);
    EXPECT_EQ(run.exitCode, 1) << count;
    EXPECT_EQ(run.output, "Not enogh parameters!\n") << count;
  }
  // None of the refused runs may create the output.
  EXPECT_FALSE(std::filesystem::exists(Output()));
}

TEST_F(FlipreelRun, HelpPrintsTheUsageAndExitsZero) {
  const testkit::ProgramResult run = Run({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // rfind at position 0 returning 0 tests that the output starts with the usage line.
  EXPECT_EQ(run.output.rfind("usage: Flipreel prefix output fps bits\n", 0), 0u) << run.output;
}

TEST_F(FlipreelRun, APrefixMatchingNoFrameWarnsOnStandardError) {
  // Runs in process so gtest can capture stderr; the scratch directory holds no frame, so frame 0
  // is missing.
  std::vector<std::string> args{"Flipreel", Prefix(), Output(), "8", "8"};
  std::vector<char *> argv;
  // The pointers refer into args, which outlives the call.
  for (std::string &a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStderr();
  const int code = FlipreelMain(int(argv.size()), argv.data());
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(warning,
            "Flipreel: warning: no frame \"" + Prefix() + "0.bmp\"; the GIF has no frames\n");
}

struct ErrorCase {
  const char *what;
  const char *fps;
  const char *bits;
  bool withFrame;
  const char *message;
};

TEST_F(FlipreelRun, ErrorsPrintClassAndMessageExitTwoAndWriteNothing) {
  // fps 0 fails only with a frame present (compare the run without frames below). The most
  // negative fps rounds to a delay of 0 yet is still refused as an invalid delay.
  const ErrorCase table[] = {
      {"bits 2", "8", "2", true, "GIFException: Invalid Bits Per Pixel value\n"},
      {"bits 9", "8", "9", true, "GIFException: Invalid Bits Per Pixel value\n"},
      {"fps 0 with a frame", "0", "8", true, "EZeroDivide: Floating point division by zero\n"},
      {"negative fps", "-5", "8", true, "GIFException: Invalid frame delay\n"},
      {"negative fps whose delay rounds to 0", "-2147483648", "8", true,
       "GIFException: Invalid frame delay\n"},
      {"fps not an integer", "abc", "8", true,
       "EConvertError: 'abc' is not a valid integer value\n"},
      {"bits not an integer", "8", "8.0", true,
       "EConvertError: '8.0' is not a valid integer value\n"},
  };
  // One valid frame for every case, so each failure comes from the arguments.
  WriteFrame(0, testkit::GradientFrame(8, 8, 0));
  for (const ErrorCase &c : table) {
    const testkit::ProgramResult run = Run(Output(), c.fps, c.bits);
    EXPECT_EQ(run.exitCode, 2) << c.what;
    EXPECT_EQ(run.output, c.message) << c.what;
    EXPECT_FALSE(std::filesystem::exists(Output())) << c.what;
  }
}

TEST_F(FlipreelRun, BitsAreCheckedBeforeAnyFrameIsRead) {
  // A file that is no BMP: bits 9 is reported before it, proving the bits are checked first, and
  // bits 8 then reaches the frame.
  ASSERT_TRUE(testkit::WriteFile(Prefix() + "0.bmp", {'n', 'o', 't', ' ', 'b', 'm', 'p'}));
  EXPECT_EQ(Run(Output(), "8", "9").output, "GIFException: Invalid Bits Per Pixel value\n");
  EXPECT_EQ(Run(Output(), "8", "8").output, "EInvalidGraphic: Bitmap image is not valid\n");
}

TEST_F(FlipreelRun, AFailedRunLeavesAnExistingOutputAndNoTemporaryFile) {
  ASSERT_TRUE(testkit::WriteFile(Output(), {'o', 'l', 'd'}));
  WriteFrame(0, testkit::GradientFrame(8, 8, 0));
  // Frame 1 holds only a signature, so reading fails after frame 0 has been read.
  ASSERT_TRUE(testkit::WriteFile(Prefix() + "1.bmp", {'B', 'M'}));
  const testkit::ProgramResult run = Run(Output(), "8", "8");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "EInvalidGraphic: Bitmap image is not valid\n");
  // The failed run must leave the existing output exactly as it was.
  EXPECT_EQ(Contents(Output()), "old");

  std::filesystem::remove(Prefix() + "1.bmp");
  // The parent folder does not exist, so creating the file fails.
  const std::string unwritable = dir_ / "missing-folder/out.gif";
  const testkit::ProgramResult save = Run(unwritable, "8", "8");
  EXPECT_EQ(save.exitCode, 2);
  EXPECT_EQ(save.output.rfind("EFCreateError: Cannot create file \"" + unwritable + "\". ", 0), 0u)
      << save.output;
  size_t entries = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir_ / ""))
    entries += entry.is_regular_file();
  // Counts regular files in the scratch folder; a leftover temporary file would raise the count.
  EXPECT_EQ(entries, 2u) << "only out.gif and the frame";
}

TEST_F(FlipreelRun, AnOutputThatIsNoRegularFileIsNeverReplaced) {
  WriteFrame(0, testkit::GradientFrame(8, 8, 0));
  const std::string pipe = dir_ / "pipe", folder = dir_ / "folder";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(folder);
  std::vector<std::string> targets = {pipe, folder};
  // A private node with the numbers of /dev/full, where the system lets us
  // make one: the device itself must stay.
  const std::string device = dir_ / "full";
  // Making a device node may not be permitted; then only the pipe and the folder are tried.
  if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) targets.push_back(device);
  for (const std::string &target : targets) {
    const testkit::ProgramResult run = Run(target, "8", "8");
    EXPECT_EQ(run.exitCode, 2) << target;
    // The message must name the target and go on with "It is", describing what the target is.
    EXPECT_EQ(run.output.rfind("EFCreateError: Cannot create file \"" + target + "\". It is ", 0),
              0u)
        << run.output;
  }
  // Each target keeps its type after the refused run.
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  if (targets.size() == 3) {
    EXPECT_EQ(std::filesystem::status(device).type(), std::filesystem::file_type::character);
  }
}

TEST_F(FlipreelRun, FpsZeroWithoutFramesWritesAGifWithoutFrames) {
  const testkit::ProgramResult run = Run(Output(), "0", "8");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  const std::string gif = Contents(Output());
  // Six signature bytes, the seven-byte screen descriptor and the one-byte trailer make the
  // 14-byte minimum.
  ASSERT_GE(gif.size(), 14u);
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  EXPECT_EQ(gif.back(), ';');
}

TEST_F(FlipreelRun, SeriesEndsAtTheFirstMissingNumberAndExtraParametersAreIgnored) {
  WriteFrame(0, testkit::BandFrame(16, 8, 4));
  WriteFrame(1, testkit::BandFrame(16, 8, 5), 32);
  // Frame 2 is missing, so frame 3 is never read; frame 1 is 32-bit to mix depths.
  WriteFrame(3, testkit::BandFrame(16, 8, 6));
  const testkit::ProgramResult run = Run({Prefix(), Output(), "8", "8", "extra"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  // Two frames at fps 8, so 120 ms each.
  const ProbedGif gif = Probe(Output(), 2, 120, 8);
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[1].pixels.rgb, testkit::BandFrame(16, 8, 5).rgb);
}

TEST_F(FlipreelRun, DelayPerFpsReachesEveryFrame) {
  WriteFrame(0, testkit::GradientFrame(12, 10, 0));
  WriteFrame(1, testkit::GradientFrame(12, 10, 1));
  WriteFrame(2, testkit::GradientFrame(12, 10, 2));
  // 100/40 = 2.5 rounds half to even to 2 (20 ms), 100/3 = 33.3 to 33 (330 ms).
  for (const auto &[fps, ms] : {std::pair{"8", 120}, {"40", 20}, {"3", 330}}) {
    ASSERT_EQ(Run(Output(), fps, "8").exitCode, 0);
    Probe(Output(), 3, ms, 8);
  }
}

TEST_F(FlipreelRun, AnOutputNamedBmpReceivesGifData) {
  WriteFrame(0, testkit::GradientFrame(8, 8, 0));
  // The .bmp extension does not change what is written.
  const std::string output = dir_ / "out.bmp";
  ASSERT_EQ(Run(output, "8", "8").exitCode, 0);
  EXPECT_EQ(Contents(output).substr(0, 6), "GIF89a");
  Probe(output, 1, 120, 8);
}

TEST_F(FlipreelRun, FramesWithinTheColourLimitRoundTripExactly) {
  for (int bits : {3, 5, 8}) {
    // Frame a holds exactly the colour limit, b only three; at fps 25 each frame lasts 40 ms.
    const Bitmap a = testkit::BandFrame(300, 3, 1 << bits);
    const Bitmap b = testkit::BandFrame(300, 3, 3);
    WriteFrame(0, a);
    WriteFrame(1, b, 32);
    ASSERT_EQ(Run(Output(), "25", std::to_string(bits)).exitCode, 0);
    const ProbedGif gif = Probe(Output(), 2, 40, bits);
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.width, 300);
    EXPECT_EQ(gif.height, 3);
    EXPECT_EQ(gif.frames[0].pixels.rgb, a.rgb) << bits;
    EXPECT_EQ(gif.frames[1].pixels.rgb, b.rgb) << bits;
  }
}

TEST_F(FlipreelRun, SmoothFramesDecodeWithinAStatedPsnr) {
  // Rendered content reduced to 256 colours with diffusion stays above
  // 30 dB; with 8 colours above 15 dB (the gradient spans a whole colour
  // volume, the hardest case for a small palette).
  const Bitmap gradient = testkit::GradientFrame(96, 64, 0);
  const Bitmap head = testkit::HeadFrame(96, 64, 1);
  WriteFrame(0, gradient);
  WriteFrame(1, head);
  // Each run rewrites out.gif from the same two frames, and each decoded frame is scored against
  // its own source.
  for (const auto &[bits, floorDb] : {std::pair{8, 30.0}, {3, 15.0}}) {
    ASSERT_EQ(Run(Output(), "8", std::to_string(bits)).exitCode, 0);
    const ProbedGif gif = Probe(Output(), 2, 120, bits);
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_GT(testkit::Psnr(gradient, gif.frames[0].pixels), floorDb) << bits;
    EXPECT_GT(testkit::Psnr(head, gif.frames[1].pixels), floorDb) << bits;
  }
}

}  // namespace
}  // namespace flipreel
