// The avatar build from the sample photo and one frame of the render road:
// the expression of 10 active definitions on a working copy of the avatar and
// its rendering between two 640 x 480 layers. Run on one core
// (OMP_NUM_THREADS=1).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "puppet_lib/puppet_lib.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;

// The started library, the sample photo with its points (the landmark model
// is loaded by the detection), the avatar, its fitted definitions and two
// layers, made once.
struct Scene {
  VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
  TPointi points[66] = {};
  TModelHandle avatar = -1, working = -1;
  void *definitions = nullptr;
  int32_t count = 0;
  std::vector<float> amounts;
  VSK_IMAGEHANDLE bottom = VSK_NO_IMAGE, top = VSK_NO_IMAGE, out = VSK_NO_IMAGE;
  bool ready = false;

  Scene() {
    const std::string data = std::string(MASQUER_DATA_DIR);
    const std::string photoPath = std::string(MASQUER_SOURCE_DIR) + "/samples/astronaut.png";
    if (VSK_Initialize("bench") != VSK_OK ||
        VSK_InitAvatars((data + "/Sculpt_res/").c_str(), 512) != 0 ||
        VSK_LoadImageFromFile(&photo, photoPath.c_str()) != VSK_OK ||
        VSK_DetectAvatarFeatures(photo, points, 66) != 0 ||
        VSK_CreateAvatarModel(&avatar, photo, points, 66) != 0 ||
        VSK_LoadExpressionDefinition((data + "/muscles/muscles.xml").c_str(), &definitions,
                                     &count) != 0 ||
        VSK_AdjustExpressionDefinition(avatar, definitions, count) != 0) {
      return;
    }
    VSK_InitModel(&working, 1);
    amounts.assign(static_cast<size_t>(count), 0.0f);
    const auto *record = static_cast<const MuscleDefinition *>(definitions);
    int active = 0;
    for (int32_t i = 0; i < count && active < 10; ++i) {
      const std::string name = record[i].name;
      // A smile with raised brows, open jaw and wrinkles: morph, linear and
      // furrow muscles all take part.
      if (name.find("Zygomatic") == 0 || name.find("Frontalis") == 0 || name == "Jaw open" ||
          name.find("Risorius") == 0 || name.find("Orb oculi") == 0) {
        amounts[static_cast<size_t>(i)] = 0.7f;
        ++active;
      }
    }
    // An opaque grey bottom layer and a clear top layer, as a plain scene has.
    std::vector<uint8_t> back(kWidth * kHeight * 4, 255), front(kWidth * kHeight * 4, 0);
    for (size_t i = 0; i < back.size(); i += 4) back[i] = back[i + 1] = back[i + 2] = 200;
    VSK_LoadImageFromBuffer(&bottom, back.data(), kWidth, kHeight, kWidth * 4, VSK_MODE_RGBA32);
    VSK_LoadImageFromBuffer(&top, front.data(), kWidth, kHeight, kWidth * 4, VSK_MODE_RGBA32);
    VSK_CreateEmptyImage(&out);
    ready = active == 10;
  }
};

Scene &TheScene() {
  static Scene scene;
  return scene;
}

#define REQUIRE_SCENE(scene)                                                       \
  Scene &scene = TheScene();                                                       \
  if (!scene.ready) {                                                              \
    state.SkipWithError("the data folder, the sample or a definition is missing"); \
    return;                                                                        \
  }

void BM_CreateAvatarModelEx(benchmark::State &state) {
  REQUIRE_SCENE(scene);
  for (auto _ : state) {
    TModelHandle model = -1;
    benchmark::DoNotOptimize(
        VSK_CreateAvatarModelEx(&model, scene.photo, scene.points, 66, true, false, nullptr));
    VSK_FreeModel(model);
  }
}
BENCHMARK(BM_CreateAvatarModelEx)->Unit(benchmark::kMillisecond);

// Restoring the working copy is part of every frame of the render road.
void BM_SetAvatarExpression_10(benchmark::State &state) {
  REQUIRE_SCENE(scene);
  for (auto _ : state) {
    VSK_CopyModel(scene.avatar, scene.working);
    benchmark::DoNotOptimize(VSK_SetAvatarExpression(scene.working, scene.definitions, scene.count,
                                                     scene.amounts.data(), scene.count, 1.0f,
                                                     1.0f));
  }
}
BENCHMARK(BM_SetAvatarExpression_10)->Unit(benchmark::kMillisecond);

void BM_RenderAvatar_640x480(benchmark::State &state) {
  REQUIRE_SCENE(scene);
  for (auto _ : state) {
    benchmark::DoNotOptimize(VSK_RenderAvatar(scene.avatar, 320, 240, 150, scene.bottom, scene.top,
                                              scene.out, kWidth, kHeight, false));
  }
}
BENCHMARK(BM_RenderAvatar_640x480)->Unit(benchmark::kMillisecond);

void BM_ExpressionAndRender(benchmark::State &state) {
  REQUIRE_SCENE(scene);
  for (auto _ : state) {
    VSK_CopyModel(scene.avatar, scene.working);
    VSK_SetAvatarExpression(scene.working, scene.definitions, scene.count, scene.amounts.data(),
                            scene.count, 1.0f, 1.0f);
    benchmark::DoNotOptimize(VSK_RenderAvatar(scene.working, 320, 240, 150, scene.bottom, scene.top,
                                              scene.out, kWidth, kHeight, false));
  }
}
BENCHMARK(BM_ExpressionAndRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
