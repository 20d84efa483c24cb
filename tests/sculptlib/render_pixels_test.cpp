// Renderings of the generated neutral head, with noise textures so every
// bilinear weight and every blend shows, compared against fingerprints of
// the pixels the renderer gave when these cases were recorded. Any change to
// the render path that moves one byte of one pixel fails here.
#include <gtest/gtest.h>

#include "neutral_head.h"
#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

constexpr int32_t kSize = 512;

// FNV-1a over the bytes, with the size in front.
uint64_t Fingerprint(const std::vector<uint8_t> &bytes) {
  uint64_t h = 1469598103934665603ull ^ bytes.size();
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

struct Pose {
  const char *name;
  std::array<float, 3> angles;
  float perspective;
  bool teethFromPhoto;
  uint64_t fingerprint;
};

void PrintTo(const Pose &pose, std::ostream *os) { *os << pose.name; }

class RenderPixels : public ::testing::TestWithParam<Pose> {
 protected:
  void SetUp() override {
    ResetLibrary();
    if (!LoadGeneratedDataFolder()) GTEST_SKIP() << "the generated data folder is missing";
    VSK_BeginRendering(kSize, kSize);
    handle_ = MakeNeutralHead().handle;
    texture_ = NoiseImage(256, 256, 1);
    socket_ = NoiseImage(32, 16, 2);
    upper_ = NoiseImage(64, 16, 3);
    lower_ = NoiseImage(64, 16, 4);
    ASSERT_EQ(VSK_SetModelTexture(handle_, texture_), SCULPT_OK);
    TModel &m = *FindModel(handle_);
    m.socketImage = socket_;
    m.upperTeethImage = upper_;
    m.lowerTeethImage = lower_;
    VSK_CreateEmptyImage(&image_);
  }
  void TearDown() override {
    for (VSK_IMAGEHANDLE i : {texture_, socket_, upper_, lower_, image_}) VSK_FreeImage(i);
    ResetLibrary();
  }

  std::vector<uint8_t> Render(const Pose &pose) {
    TModel &m = *FindModel(handle_);
    m.angles = pose.angles;
    m.perspective = pose.perspective;
    m.teethFromPhoto = pose.teethFromPhoto;
    EXPECT_EQ(VSK_RenderModelToImage(handle_, image_), SCULPT_OK);
    return Pixels(image_, VSK_MODE_RGBA32);
  }

  TModelHandle handle_ = -1;
  VSK_IMAGEHANDLE texture_ = VSK_NO_IMAGE, socket_ = VSK_NO_IMAGE, upper_ = VSK_NO_IMAGE,
                  lower_ = VSK_NO_IMAGE, image_ = VSK_NO_IMAGE;
};

TEST_P(RenderPixels, SameBytesAsRecorded) {
  const Pose &pose = GetParam();
  const auto first = Render(pose);
  ASSERT_EQ(first.size(), size_t(kSize) * kSize * 4);
  EXPECT_EQ(Fingerprint(first), pose.fingerprint) << std::hex << Fingerprint(first);
  // A second rendering of the same model (buffers reused) is the same.
  EXPECT_EQ(Render(pose), first);
}

INSTANTIATE_TEST_SUITE_P(
    NeutralHead, RenderPixels,
    ::testing::Values(Pose{"frontal", {0, 0, 0}, 1, true, 0x3b642becbdce24c4ull},
                      Pose{"turned20", {0, 20, 0}, 1, true, 0x5d04b0a92ca324bfull},
                      Pose{"tiltedAndTurned", {-12, -25, 7}, 1, false, 0x61344d88c86fab69ull},
                      Pose{"perspective30", {0, 20, 0}, 30, false, 0x5fcb2ceb9fa09c77ull},
                      Pose{"perspective60", {5, -10, 0}, 60, true, 0xc61e37ea58f2cf66ull}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
