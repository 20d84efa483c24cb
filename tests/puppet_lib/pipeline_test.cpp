// The whole animation road without the host: an avatar from the sample photo,
// the 59 definitions fitted to it, a smile with an open jaw, and the avatar
// rendered between a bottom and a top layer.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/owned_model.h"
#include "puppet_lib/puppet_lib.h"
#include "render/compose.h"
#include "test_support.h"

namespace puppet {
namespace {

using puppet_test::MakeImage;
using puppet_test::Pixels;
using puppet_test::Sample;

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr float kX = 320.0f, kY = 230.0f, kScale = 260.0f;

// A bottom layer (a vertical blue gradient) and a top layer (clear, with a
// half-opaque dark band along the bottom edge).
struct TLayers {
  VSK_IMAGEHANDLE bottom, top;
  TLayers() {
    std::vector<uint8_t> back, front;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const auto shade = static_cast<uint8_t>(90 + 120 * y / kHeight);
        back.insert(back.end(), {static_cast<uint8_t>(shade / 2), shade, 230, 255});
        const bool band = y >= kHeight - 48;
        front.insert(front.end(), {20, 20, 30, static_cast<uint8_t>(band ? 160 : 0)});
      }
    }
    bottom = MakeImage(kWidth, kHeight, back, VSK_MODE_RGBA32);
    top = MakeImage(kWidth, kHeight, front, VSK_MODE_RGBA32);
  }
  ~TLayers() {
    VSK_FreeImage(bottom);
    VSK_FreeImage(top);
  }
};

// The loaded definitions, freed at the end of the scope.
struct TDefinitions {
  void *records = nullptr;
  int32_t count = 0;
  TDefinitions() {
    const std::string xml = std::string(MASQUER_DATA_DIR) + "/muscles/muscles.xml";
    EXPECT_EQ(VSK_LoadExpressionDefinition(xml.c_str(), &records, &count), 0);
  }
  ~TDefinitions() { VSK_FreeExpressionDefinition(records, count); }
  // One amount per record: a smile (both major zygomatic muscles) and an
  // open jaw; every other record 0.
  std::vector<float> SmileWithOpenJaw() const {
    std::vector<float> amounts(static_cast<size_t>(count), 0.0f);
    const auto *record = static_cast<const MuscleDefinition *>(records);
    for (int32_t i = 0; i < count; ++i) {
      const std::string name = record[i].name;
      if (name == "Zygomatic maj L" || name == "Zygomatic maj R") amounts[i] = 0.9f;
      if (name == "Jaw open") amounts[i] = 0.6f;
    }
    return amounts;
  }
};

std::vector<uint8_t> Render(TModelHandle model, const TLayers &layers) {
  VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&out);
  EXPECT_EQ(VSK_RenderAvatar(model, kX, kY, kScale, layers.bottom, layers.top, out, kWidth, kHeight,
                             false),
            0);
  std::vector<uint8_t> pixels = Pixels(out);
  VSK_FreeImage(out);
  return pixels;
}

void Save(const std::vector<uint8_t> &pixels, const std::string &name) {
  const std::filesystem::path folder =
      std::filesystem::path(MASQUER_DATA_DIR).parent_path() / "puppet_lib_pipeline";
  std::filesystem::create_directories(folder);
  const VSK_IMAGEHANDLE image = MakeImage(kWidth, kHeight, pixels, VSK_MODE_RGBA32);
  EXPECT_EQ(VSK_SaveImageToFile(image, (folder / name).string().c_str()), VSK_OK);
  VSK_FreeImage(image);
}

// The smiling, open-jawed frame with `threads` OpenMP threads: definitions
// loaded and fitted to a working copy of the avatar, the expression set, the
// avatar rendered. The neutral frame goes to *neutral, and the frame after
// restoring the working model from its backup to *restored.
std::vector<uint8_t> SmileFrame(int threads, std::vector<uint8_t> *neutral,
                                std::vector<uint8_t> *restored) {
  omp_set_num_threads(threads);
  const TLayers layers;
  const TDefinitions definitions;
  common::TOwnedModel working, backup;
  EXPECT_EQ(working.Init(1), 0);
  EXPECT_EQ(VSK_CopyModel(Sample().avatar, working.Get()), 0);
  EXPECT_EQ(VSK_AdjustExpressionDefinition(working.Get(), definitions.records, definitions.count),
            0);
  *neutral = Render(working.Get(), layers);
  EXPECT_EQ(backup.Init(1), 0);
  EXPECT_EQ(VSK_CopyModel(working.Get(), backup.Get()), 0);
  const std::vector<float> amounts = definitions.SmileWithOpenJaw();
  EXPECT_EQ(
      VSK_SetAvatarExpression(working.Get(), definitions.records, definitions.count, amounts.data(),
                              static_cast<int32_t>(amounts.size()), 1.0f, 1.0f),
      0);
  std::vector<uint8_t> smile = Render(working.Get(), layers);
  EXPECT_EQ(VSK_CopyModel(backup.Get(), working.Get()), 0);
  *restored = Render(working.Get(), layers);
  return smile;
}

// Where a feature point of the frontal avatar lands on the output.
TPointf OnOutput(const TPointi &projected) {
  const TPlacement place = PlaceAvatar(kX, kY, kScale, 512);
  return {place.bx + static_cast<float>(projected.x + 256) * place.k,
          place.by + static_cast<float>(projected.y + 256) * place.k};
}

TEST(AnimationPipeline, SmileAndOpenJawChangeOnlyTheMouthRegion) {
  ASSERT_GE(Sample().avatar, 0);
  const int threadsBefore = omp_get_max_threads();
  std::vector<uint8_t> neutral, restored, neutral8, restored8;
  const std::vector<uint8_t> smile = SmileFrame(1, &neutral, &restored);
  const std::vector<uint8_t> smile8 = SmileFrame(8, &neutral8, &restored8);
  omp_set_num_threads(threadsBefore);
  Save(neutral, "neutral.png");
  Save(smile, "smile_open_jaw.png");

  // Restoring the working model gives the neutral frame back, bit for bit;
  // the thread count changes no byte.
  EXPECT_TRUE(restored == neutral);
  EXPECT_TRUE(smile8 == smile);
  EXPECT_TRUE(neutral8 == neutral);

  TPointi points[66];
  ASSERT_EQ(VSK_GetModel2DProjection(Sample().avatar, points), 0);
  const TPointf leftEye = OnOutput(points[VSK_FP_LEFT_EYE_CENTRE]);
  const TPointf rightEye = OnOutput(points[VSK_FP_RIGHT_EYE_CENTRE]);
  const TPointf left = OnOutput(points[VSK_FP_LEFT_MOUTH_CORNER]);
  const TPointf right = OnOutput(points[VSK_FP_RIGHT_MOUTH_CORNER]);
  const float eyes = std::hypot(rightEye.x - leftEye.x, rightEye.y - leftEye.y);
  const TPointf mouth = {(left.x + right.x) / 2, (left.y + right.y) / 2};
  const TPointf nose = OnOutput(points[VSK_FP_NOSE_TIP]);

  // Visible changes (a channel moved by more than 12) gather around the
  // mouth; the furrow blend moves the rest of the texture by a few levels at
  // most, and nothing changes off the face.
  size_t visible = 0;
  double farthestVisible = 0, farthestAny = 0, sumX = 0, sumY = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
      int change = 0;
      for (int c = 0; c < 4; ++c) {
        change = std::max(change, std::abs(smile[i + c] - neutral[i + c]));
      }
      if (change == 0) continue;
      farthestAny = std::max(farthestAny, std::hypot(x - nose.x, y - nose.y) / double(eyes));
      if (change <= 12) continue;
      ++visible;
      sumX += x;
      sumY += y;
      farthestVisible =
          std::max(farthestVisible, std::hypot(x - mouth.x, y - mouth.y) / double(eyes));
    }
  }
  ASSERT_GT(visible, 500u);
  EXPECT_LT(farthestVisible, 1.2) << "eye distances from the mouth";
  EXPECT_LT(std::hypot(sumX / visible - mouth.x, sumY / visible - mouth.y), 0.45 * eyes);
  EXPECT_LT(farthestAny, 2.0) << "eye distances from the nose tip";
}

}  // namespace
}  // namespace puppet
