// Face boxes, point grids and face-frame extraction.
#include "face_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "grid.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

// Two opposite corners plus their midpoint, so the grid's extent is exactly the given span.
TGrid GridSpanning(float x1, float y1, float x2, float y2) {
  TGrid g;
  g.points = {{x1, y1}, {x2, y2}, {(x1 + x2) / 2, (y1 + y2) / 2}};
  return g;
}

TEST(FaceBox, WorkedExamples) {
  struct Case {
    const char *what;
    float px1, py1, px2, py2;
    int32_t w, h;
    FaceBox box;
  };
  // The cases show the rules: an odd width (51) squares to the same box as 50; when that extra
  // column would pass the last column (174 in a 175-wide image) the box moves one to the left; a
  // box taller than the image overhangs above; one wider than the image overhangs on both sides.
  const Case cases[] = {
      {"even squaring", 100, 120, 150, 200, 640, 480, {75, 104, 175, 204}},
      {"odd squaring adds on the right", 100, 120, 151, 200, 640, 480, {75, 104, 175, 204}},
      {"odd squaring at the last column adds on the left",
       100,
       120,
       151,
       200,
       175,
       480,
       {74, 104, 174, 204}},
      {"taller than the image: overhang above", 10, 10, 630, 200, 640, 480, {0, -160, 639, 479}},
      {"wider than the image: overhang split", 0, 0, 99, 500, 100, 1000, {-213, 0, 312, 525}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // GetFaceBox takes the image's width and height, which bound where the box may sit.
    const FaceBox b = GridSpanning(c.px1, c.py1, c.px2, c.py2).GetFaceBox(c.w, c.h);
    EXPECT_EQ(b.x1, c.box.x1);
    EXPECT_EQ(b.y1, c.box.y1);
    EXPECT_EQ(b.x2, c.box.x2);
    EXPECT_EQ(b.y2, c.box.y2);
  }
}

TEST(FaceBox, WorksOnPhotosBeyondTenThousandPixels) {
  // A 100 x 80 span far from the origin still gives a 160-pixel square box.
  const FaceBox b = GridSpanning(12000, 15000, 12100, 15080).GetFaceBox(20000, 20000);
  EXPECT_EQ(b.x1, 11970);
  EXPECT_EQ(b.y1, 14954);
  EXPECT_EQ(b.x2, 12130);
  EXPECT_EQ(b.y2, 15114);
}

TEST(Grid, RotateTurnsAndClamps) {
  TGrid g;
  g.points = {{20, 10}, {10, 20}, {5, 10}};
  // The third and fourth arguments bound the result: x in [0, 99], y in [0, 14]. Worked: (20, 10)
  // is (10, 0) from the centre, turns to (0, 10), lands at (10, 20) and is clamped to y 14; (5,
  // 10) turns to (10, 5).
  g.Rotate(10, 10, 100, 15, static_cast<float>(M_PI / 2));  // y down: (1, 0) turns to (0, 1)
  EXPECT_NEAR(g.points[0].x, 10, 1e-4);
  EXPECT_NEAR(g.points[0].y, 14, 1e-4);  // 20 clamped to h - 1
  EXPECT_NEAR(g.points[1].x, 0, 1e-4);
  EXPECT_NEAR(g.points[1].y, 10, 1e-4);
  EXPECT_NEAR(g.points[2].x, 10, 1e-4);
  EXPECT_NEAR(g.points[2].y, 5, 1e-4);
  // Translate then Scale about the origin: (10, 5) + (-10, 1) = (0, 6), doubled to (0, 12).
  g.Translate(-10, 1);
  g.Scale(2);
  EXPECT_NEAR(g.points[2].x, 0, 1e-4);
  EXPECT_NEAR(g.points[2].y, 12, 1e-4);
}

// A grey photo with 5 x 5 red dots at six of the 66 points; the points are a
// face-like layout turned by `degrees` about (200, 150).
struct DottedPhoto {
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  TPointi points[66];
  // Only these six points get red dots; their positions are set apart from the grid below.
  static constexpr int kDotted[] = {0, 1, 2, 3, 4, 5};

  DottedPhoto(int32_t w, int32_t h, double degrees) {
    const double a = degrees * M_PI / 180;
    for (int i = 0; i < 66; ++i) {
      // Eyes at (-40, -30) and (40, -30); mouth and chin corners; the rest
      // spread over the face.
      double x = -50 + (i % 11) * 10, y = -40 + (i / 11) * 16;
      if (i == 0) x = -40, y = -30;
      if (i == 1) x = 40, y = -30;
      if (i == 2) x = -60, y = 40;
      if (i == 3) x = 60, y = 40;
      if (i == 4) x = 0, y = 70;
      if (i == 5) x = 0, y = -60;
      // Turned by a about (200, 150) and rounded to the nearest pixel.
      points[i] =
          TPointi{static_cast<int32_t>(std::lround(200 + x * std::cos(a) - y * std::sin(a))),
                  static_cast<int32_t>(std::lround(150 + x * std::sin(a) + y * std::cos(a)))};
    }
    // RGB24 at 3 bytes per pixel, every byte 128.
    std::vector<uint8_t> px(size_t(w) * h * 3, 128);
    for (int i : kDotted) {
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          // No bounds check: the size and angle must keep every dot at least two pixels inside the
          // photo.
          uint8_t *p = &px[(size_t(points[i].y + dy) * w + points[i].x + dx) * 3];
          p[0] = 255, p[1] = 0, p[2] = 0;
        }
      }
    }
    image = MakeImage(w, h, px, VSK_MODE_RGB24);
  }
  // The struct owns its image and frees it here, so a copy would free the same handle twice.
  ~DottedPhoto() { VSK_FreeImage(image); }
};

// Red is dominant within one pixel of (x, y) on the frame.
bool RedNear(const std::vector<uint8_t> &rgb, int32_t w, int32_t h, TPointi p) {
  // The 3 x 3 neighbourhood allows a pixel of rounding; neighbours outside the frame are skipped.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = p.x + dx, y = p.y + dy;
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const uint8_t *q = &rgb[(size_t(y) * w + x) * 3];
      if (q[0] > 200 && q[1] < 80 && q[2] < 80) return true;
    }
  }
  return false;
}

TEST(ExtractFaceFrame, DotsLandOnTheReturnedPointsAndTheSourceIsUnchanged) {
  for (double degrees : {0.0, 12.0, -20.0}) {
    SCOPED_TRACE(degrees);
    DottedPhoto photo(400, 300, degrees);
    // Pixels and points are copied first to show the call changes neither of them.
    const auto before = Pixels(photo.image, VSK_MODE_RGB24);
    const std::vector<TPointi> pointsBefore(photo.points, photo.points + 66);
    VSK_IMAGEHANDLE frame = VSK_NO_IMAGE;
    TPointi out[66];
    ASSERT_EQ(VSK_ExtractFaceFrame(photo.image, photo.points, &frame, out, 256, 256), SCULPT_OK);
    ASSERT_EQ(Width(frame), 256);
    ASSERT_EQ(Height(frame), 256);
    const auto rgb = Pixels(frame, VSK_MODE_RGB24);
    for (int i : DottedPhoto::kDotted) EXPECT_TRUE(RedNear(rgb, 256, 256, out[i])) << "point " << i;
    // Points 0 and 1 are the eyes, so equal y means the frame turned the face upright.
    EXPECT_EQ(out[0].y, out[1].y);  // the eye line is level
    EXPECT_EQ(Pixels(photo.image, VSK_MODE_RGB24), before);
    EXPECT_TRUE(std::equal(pointsBefore.begin(), pointsBefore.end(), photo.points,
                           [](TPointi a, TPointi b) { return a.x == b.x && a.y == b.y; }));
    VSK_FreeImage(frame);
  }
}

TEST(ExtractFaceFrame, NonSquareFrameHasTheAskedSize) {
  DottedPhoto photo(400, 300, 5);
  for (auto [w, h] : {std::pair{128, 64}, std::pair{64, 128}}) {
    VSK_IMAGEHANDLE frame = VSK_NO_IMAGE;
    TPointi out[66];
    ASSERT_EQ(VSK_ExtractFaceFrame(photo.image, photo.points, &frame, out, w, h), SCULPT_OK);
    EXPECT_EQ(Width(frame), w);
    EXPECT_EQ(Height(frame), h);
    VSK_FreeImage(frame);
  }
}

TEST(ExtractFaceFrame, ConcurrentCallsOnDistinctImagesAgreeWithOneCall) {
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<DottedPhoto>> photos;
  // unique_ptr keeps each owning photo at one address and never copies it.
  for (int i = 0; i < kThreads; ++i) photos.push_back(std::make_unique<DottedPhoto>(400, 300, 15));
  VSK_IMAGEHANDLE frames[kThreads];
  TPointi out[kThreads][66];
  int32_t status[kThreads];
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // Each thread writes only its own slot of status, frames and out; all are read after the
    // joins.
    threads.emplace_back([&, i] {
      status[i] =
          VSK_ExtractFaceFrame(photos[i]->image, photos[i]->points, &frames[i], out[i], 256, 256);
    });
  }
  for (auto &t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_EQ(status[i], SCULPT_OK);
    // Identical inputs must give frames identical to thread 0's, byte for byte.
    EXPECT_EQ(Pixels(frames[i], VSK_MODE_RGB24), Pixels(frames[0], VSK_MODE_RGB24));
    EXPECT_EQ(out[i][4].x, out[0][4].x);
  }
  for (VSK_IMAGEHANDLE frame : frames) VSK_FreeImage(frame);
}

TEST(ExtractFaceFrame, Misuse) {
  DottedPhoto photo(400, 300, 0);
  VSK_IMAGEHANDLE frame = VSK_NO_IMAGE;
  TPointi out[66];
  EXPECT_EQ(VSK_ExtractFaceFrame(photo.image, nullptr, &frame, out, 256, 256), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_ExtractFaceFrame(photo.image, photo.points, nullptr, out, 256, 256),
            SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_ExtractFaceFrame(photo.image, photo.points, &frame, out, 0, 256),
            SCULPT_ERR_ARGUMENT);
  VSK_IMAGEHANDLE empty = VSK_NO_IMAGE;
  ASSERT_EQ(VSK_CreateEmptyImage(&empty), VSK_OK);
  EXPECT_NE(VSK_ExtractFaceFrame(empty, photo.points, &frame, out, 256, 256), SCULPT_OK);
  // 12345 is a handle that was never made.
  EXPECT_NE(VSK_ExtractFaceFrame(12345, photo.points, &frame, out, 256, 256), SCULPT_OK);
  // None of the failing calls wrote the output handle.
  EXPECT_EQ(frame, VSK_NO_IMAGE);
  VSK_FreeImage(empty);
}

}  // namespace
