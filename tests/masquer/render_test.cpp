// Frames through the host with the real libraries: the head between the
// bottom and top layers, muscles that move the mouth, the input passed
// through when nothing can be drawn, capture retries, and frames that do
// not depend on the run or the number of threads.
#include <gmock/gmock.h>
#include <omp.h>

#include <cstdlib>
#include <cstring>

#include "masquer_fixture.h"

namespace masquer::testing {
namespace {

// Frame 0 neutral, frame 1 "Jaw open" 100, frame 2 "Zygomatic maj L" 60.
void AnimateMouth(nlohmann::json &doc) {
  doc["effect"]["params"]["Jaw open"] = {{"keys", {{0, 0}, {1, 100}, {2, 0}}}};
  doc["effect"]["params"]["Zygomatic maj L"] = {{"keys", {{0, 0}, {1, 0}, {2, 60}}}};
}

const uint8_t *Px(const Image &img, int x, int y) { return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]; }

// Far from the head: outside the middle square that a head of "Size" 64 at
// the centre of the 512 x 512 frame can reach.
bool FarFromHead(int x, int y) { return x < 56 || x >= 456 || y < 56 || y >= 456; }

// What the bottom and top layers alone give at (x, y).
void ExpectComposite(const Image &frame, int x, int y, const Image &bottom, const Image &top) {
  const uint8_t *f = Px(frame, x, y), *b = Px(bottom, x, y), *t = Px(top, x, y);
  ASSERT_EQ(f[3], 255) << x << "," << y;
  for (int c = 0; c < 3; ++c) {
    int expected = (b[c] * (255 - t[3]) + t[c] * t[3] + 127) / 255;
    EXPECT_NEAR(f[c], expected, t[3] == 0 || t[3] == 255 ? 0 : 1) << x << "," << y << " channel " << c;
  }
}

struct Box {
  int pixels = 0;
  double cy = 0;  // mean row
};

// Pixels where two frames differ, and their mean row.
Box Differences(const Image &a, const Image &b) {
  Box box;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (std::memcmp(Px(a, x, y), Px(b, x, y), 4) != 0) {
        ++box.pixels;
        box.cy += y;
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

  const Image bottom = Gradient(), top = TopBand();
  Image composite = bottom;  // the layers without a head, away from the band
  Box head = Differences(frames[0], composite);
  EXPECT_GT(head.pixels, 10000);  // a head was drawn
  for (const Image &frame : frames)
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x)
        if (FarFromHead(x, y)) ExpectComposite(frame, x, y, bottom, top);

  // Both muscles change pixels of the head only, in its lower half.
  for (int f : {1, 2}) {
    SCOPED_TRACE(f);
    Box mouth = Differences(frames[0], frames[f]);
    EXPECT_GT(mouth.pixels, 50);
    EXPECT_GT(mouth.cy, head.cy);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x)
        if (FarFromHead(x, y)) ASSERT_EQ(std::memcmp(Px(frames[0], x, y), Px(frames[f], x, y), 4), 0);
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
  Box half = Differences(again, composite);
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
    for (int x = 0; x < 512; x += 13) ASSERT_EQ(std::memcmp(&again.rgba[(y * 520 + x) * 4], Px(input, x, y), 4), 0);
  s.Finish();
  EXPECT_EQ(lines_.find("host:"), std::string::npos) << lines_;
}

TEST_F(MasquerFixture, FramesAreTheSameInEveryRunAndWithAnyThreadCount) {
  AnimateMouth(doc_);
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
    session_.reset();
  }
  EXPECT_TRUE(runs[0] == runs[1]);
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
              ::testing::ElementsAre("Face was not found on image of Face Layer. Please try another photo."));

  // A project name is compared whole: names that differ only after their
  // first 3000 characters are two projects, and the model is built again.
  const std::string longName(3000, 'p');
  for (const std::string &name : {longName + "a", longName + "b", longName + "b"}) {
    s.state().scene.project = name;
    ASSERT_EQ(s.Render(0), PF_Err_NONE);
  }
  EXPECT_EQ(s.state().messages.size(), 3u);
}

}  // namespace
}  // namespace masquer::testing
