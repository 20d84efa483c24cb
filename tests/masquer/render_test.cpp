// Frames through the host with the real libraries: the head between the
// bottom and top layers, muscles that move the mouth, the input passed
// through when nothing can be drawn, capture retries, bottom layers of any
// shape, and frames that do not depend on the run or the number of threads.
#include <gmock/gmock.h>
#include <omp.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "builtin_animation.h"
#include "masquer_fixture.h"
#include "puppet_lib/puppet_lib.h"
#include "visagekit/feature_points.h"
#include "visagekit/visagekit.h"

namespace masquer::testing {
namespace {

// Frame 0 neutral, frame 1 "Jaw open" 100, frame 2 "Zygomatic maj L" 60.
void AnimateMouth(nlohmann::json &doc) {
  doc["effect"]["params"]["Jaw open"] = {{"keys", {{0, 0}, {1, 100}, {2, 0}}}};
  doc["effect"]["params"]["Zygomatic maj L"] = {{"keys", {{0, 0}, {1, 0}, {2, 60}}}};
}

const uint8_t *Px(const Image &img, int x, int y) {
  return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
}

// Far from the head: outside the middle square that a head of "Size" 64 at
// the centre of the 512 x 512 frame can reach.
bool FarFromHead(int x, int y) { return x < 56 || x >= 456 || y < 56 || y >= 456; }

// The top layer over the bottom one, alpha-weighted and rounded.
Image Composite(const Image &bottom, const Image &top) {
  Image out = bottom;
  for (size_t p = 0; p < out.rgba.size(); p += 4) {
    const int a = top.rgba[p + 3];
    for (int c = 0; c < 3; ++c)
      out.rgba[p + c] =
          static_cast<uint8_t>((bottom.rgba[p + c] * (255 - a) + top.rgba[p + c] * a + 127) / 255);
  }
  return out;
}

struct Box {
  int pixels = 0;
  double cy = 0;  // mean row
};

// Pixels where two frames differ by more than `tolerance` in a channel,
// and their mean row.
Box Differences(const Image &a, const Image &b, int tolerance = 0) {
  Box box;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 4; ++c)
        if (std::abs(Px(a, x, y)[c] - Px(b, x, y)[c]) > tolerance) {
          ++box.pixels;
          box.cy += y;
          break;
        }
  if (box.pixels) box.cy /= box.pixels;
  return box;
}

TEST_F(MasquerFixture, DrawsTheHeadBetweenTheLayersAndMovesTheMouth) {
  AnimateMouth(doc_);
  HostSession &s = Start();
  Image frames[3];
  for (int f = 0; f < 3; ++f) ASSERT_EQ(s.Render(f, &frames[f]), PF_Err_NONE) << f;
  EXPECT_TRUE(s.state().messages.empty());

  // Far from the head each frame is the layers' composite: exactly under
  // the transparent and the opaque parts of the top layer, within rounding
  // under the half-transparent part.
  const Image top = TopBand(), composite = Composite(Gradient(), top);
  for (const Image &frame : frames)
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) {
        if (!FarFromHead(x, y)) continue;
        const int a = Px(top, x, y)[3], tolerance = a == 0 || a == 255 ? 0 : 1;
        for (int c = 0; c < 4; ++c)
          ASSERT_NEAR(Px(frame, x, y)[c], Px(composite, x, y)[c], tolerance)
              << x << "," << y << " channel " << c;
      }
  Box head = Differences(frames[0], composite, 1);
  EXPECT_GT(head.pixels, 1000);  // a head was drawn

  // Both muscles change pixels of the head only, in its lower half.
  for (int f : {1, 2}) {
    SCOPED_TRACE(f);
    Box mouth = Differences(frames[0], frames[f]);
    EXPECT_GT(mouth.pixels, 50);
    EXPECT_GT(mouth.cy, head.cy);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x)
        if (FarFromHead(x, y)) {
          ASSERT_EQ(std::memcmp(Px(frames[0], x, y), Px(frames[f], x, y), 4), 0);
        }
  }
  // The working model is restored after every frame: neutral again.
  Image again;
  ASSERT_EQ(s.Render(0, &again), PF_Err_NONE);
  EXPECT_EQ(again.rgba, frames[0].rgba);

  // Two interruptions of the bottom layer's check-out are retried; three
  // leave the frame without it.
  s.state().interrupts_left = 2;
  ASSERT_EQ(s.Render(0, &again), PF_Err_NONE);
  EXPECT_EQ(again.rgba, frames[0].rgba);
  s.state().interrupts_left = 3;
  ASSERT_EQ(s.Render(0, &again), PF_Err_NONE);
  EXPECT_EQ(s.state().interrupts_left, 0);
  EXPECT_NE(Px(again, 300, 20)[0], Px(frames[0], 300, 20)[0]);  // no gradient behind

  // Half-resolution preview: the head is drawn at half the size.
  s.state().scene.host.downsample_den = 2;
  ASSERT_EQ(s.Render(0, &again), PF_Err_NONE);
  Box half = Differences(again, composite, 1);
  EXPECT_GT(half.pixels, head.pixels / 8);
  EXPECT_LT(half.pixels, head.pixels / 2);
  s.state().scene.host.downsample_den = 1;

  // The input passes through: an output of another size than the input, and
  // a head of size 0 (no reduction to scale by).
  const Image input = mqhost::LoadImage(SourcePath("samples/astronaut.png"));
  s.state().scene.host.downsample_num = 0;
  ASSERT_EQ(s.Render(0, &again), PF_Err_NONE);
  EXPECT_EQ(again.rgba, input.rgba);
  s.state().scene.host.downsample_num = 1;
  s.state().scene.host.output_extra_width = 8;
  ASSERT_EQ(s.Render(0, &again), PF_Err_NONE);
  EXPECT_EQ(again.width, 520);
  for (int y = 0; y < 512; y += 37)
    for (int x = 0; x < 512; x += 13)
      ASSERT_EQ(std::memcmp(&again.rgba[(y * 520 + x) * 4], Px(input, x, y), 4), 0);
  s.Finish();
  EXPECT_EQ(lines_.find("host:"), std::string::npos) << lines_;
}

// The host's built-in animation (masquer-host --photo) puts the head on the
// sample's own face; at the top of its smile (frame 8, before the jaw
// opens) the head differs from the rest frame below the photo's eyes.
TEST_F(MasquerFixture, TheBuiltInAnimationSmiles) {
  const std::string photo = SourcePath("samples/astronaut.png");
  session_ =
      std::make_unique<HostSession>(mqhost::BuiltinAnimation(photo, 512, 512, MASQUER_PLUGIN_PATH),
                                    [this](const std::string &l) { lines_ += l + "\n"; });
  session_->Start();
  Image rest, smile;
  ASSERT_EQ(session_->Render(0, &rest), PF_Err_NONE);
  ASSERT_EQ(session_->Render(8, &smile), PF_Err_NONE);
  EXPECT_TRUE(session_->state().messages.empty()) << lines_;
  const Box moved = Differences(rest, smile, 8);
  EXPECT_GT(moved.pixels, 300) << "the smile changes the face";
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  ASSERT_EQ(VSK_LoadImageFromFile(&image, photo.c_str()), VSK_OK);
  TPointi eyes[2] = {};
  ASSERT_EQ(VSK_DetectAvatarFeatures(image, eyes, 2), 0);
  VSK_FreeImage(image);
  EXPECT_GT(moved.cy, (eyes[VSK_FP_LEFT_EYE_CENTRE].y + eyes[VSK_FP_RIGHT_EYE_CENTRE].y) / 2.0);
}

TEST_F(MasquerFixture, LongThinBottomLayersCoverTheFrame) {
  // Scaled to cover 512 x 512, a 30000 x 1 layer shows only its first
  // pixels: the first two are blue, the rest red. The same turned.
  doc_["effect"]["params"].erase("Top Layer");
  const uint8_t blue[4] = {20, 40, 200, 255}, red[4] = {200, 20, 20, 255};
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "30000 x 1" : "1 x 30000");
    Image strip{wide ? 30000 : 1, wide ? 1 : 30000, std::vector<uint8_t>(30000 * 4)};
    for (int p = 0; p < 30000; ++p) std::memcpy(&strip.rgba[p * 4], p < 2 ? blue : red, 4);
    mqhost::SavePng(dir_ + "/strip.png", strip);
    doc_["layers"][1]["file"] = "strip.png";
    HostSession &s = Start();
    Image frame;
    ASSERT_EQ(s.Render(0, &frame), PF_Err_NONE);
    EXPECT_TRUE(s.state().messages.empty()) << s.state().messages.front();
    for (int y = 0; y < 512; y += 5)
      for (int x = 0; x < 512; x += 5)
        if (FarFromHead(x, y)) {
          ASSERT_EQ(std::memcmp(Px(frame, x, y), blue, 4), 0) << x << "," << y;
        }
    session_.reset();
  }
}

TEST_F(MasquerFixture, FramesAreTheSameInEveryRunAndWithAnyThreadCount) {
  AnimateMouth(doc_);
  // With the correction colour on, the layers are corrected too.
  doc_["effect"]["params"]["Apply Correction Color"] = true;
  doc_["effect"]["params"]["Correction color"] = {240, 170, 150};
  std::vector<uint8_t> runs[2];
  const int threads[2] = {8, 1};
  for (int run = 0; run < 2; ++run) {
    omp_set_num_threads(threads[run]);
    HostSession &s = Start();
    for (int f = 0; f < 3; ++f) {
      Image frame;
      ASSERT_EQ(s.Render(f, &frame), PF_Err_NONE);
      runs[run].insert(runs[run].end(), frame.rgba.begin(), frame.rgba.end());
    }
    EXPECT_TRUE(s.state().messages.empty());
    session_.reset();
  }
  EXPECT_TRUE(runs[0] == runs[1]);
  const Image gradient = Gradient();
  EXPECT_NE(std::memcmp(&runs[0][(20 * 512 + 20) * 4], Px(gradient, 20, 20), 3), 0);
}

TEST_F(MasquerFixture, ARenderWithoutItsOutputWorldIsRefused) {
  HostSession &s = Start();
  EXPECT_EQ(s.Send(PF_Cmd_RENDER, 0), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(s.Render(0), PF_Err_NONE);  // and the next one draws
  s.Finish();
  EXPECT_EQ(lines_.find("host:"), std::string::npos) << lines_;
}

TEST_F(MasquerFixture, PhotoWithoutAFacePassesTheInputThroughWithOneMessage) {
  doc_["layers"][0]["file"] = SourcePath("samples/no-face.png");
  HostSession &s = Start();
  const Image input = mqhost::LoadImage(SourcePath("samples/no-face.png"));
  for (int f = 0; f < 3; ++f) {
    Image out;
    ASSERT_EQ(s.Render(f, &out), PF_Err_NONE);
    EXPECT_EQ(out.rgba, input.rgba) << f;
  }
  EXPECT_THAT(s.state().messages,
              ::testing::ElementsAre(
                  "Face was not found on image of Face Layer. Please try another photo."));

  // A project name is compared whole: names that differ only after their
  // first 3000 characters are two projects, and the model is built again.
  const std::string longName(3000, 'p');
  for (const std::string &name : {longName + "a", longName + "b", longName + "b"}) {
    s.state().scene.project = name;
    ASSERT_EQ(s.Render(0), PF_Err_NONE);
  }
  EXPECT_EQ(s.state().messages.size(), 3u);
}

TEST_F(MasquerFixture, FailedBuildNamesItsStepPassesTheInputAndLaterBuildsRecover) {
  // A data folder whose muscles file disappears after start-up: the build
  // fails where it reads the definitions again.
  const std::string data = MakeDataFolder(dir_, 59);
  const std::string muscles = data + "/muscles/muscles.xml";
  WriteSettings("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\MasquerPlugin]\n\"path\"=\"" + data +
                "\"\n");
  HostSession &s = Start();
  std::filesystem::rename(muscles, muscles + ".away");

  const Image input = mqhost::LoadImage(SourcePath("samples/astronaut.png"));
  Image out;
  ASSERT_EQ(s.Render(0, &out), PF_Err_NONE);
  EXPECT_EQ(out.rgba, input.rgba);
  ASSERT_EQ(s.Render(1, &out), PF_Err_NONE);  // no new build, no new message
  EXPECT_THAT(s.state().messages,
              ::testing::ElementsAre("Creating 3D Face Model failed: "
                                     "\"VSK_LoadExpressionDefinition returned -1\"\n"));

  std::filesystem::rename(muscles + ".away", muscles);
  s.state().scene.project = "Another project";
  ASSERT_EQ(s.Render(0, &out), PF_Err_NONE);
  EXPECT_EQ(s.state().messages.size(), 1u);
  EXPECT_NE(out.rgba, input.rgba);  // the head is drawn
  s.Finish();
  EXPECT_EQ(lines_.find("host:"), std::string::npos) << lines_;
}

}  // namespace
}  // namespace masquer::testing
