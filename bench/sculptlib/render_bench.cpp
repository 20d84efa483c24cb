// Rendering the generated neutral head at 512 x 512 and projecting its 66
// feature points, on one core.
#include <benchmark/benchmark.h>

#include "neutral_head.h"
#include "state.h"

namespace {

using sculpt::FindModel;

// visagekit, the data folder and one neutral head, made once.
struct Scene {
  TModelHandle head = -1;
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  bool ready = false;

  Scene() {
    if (VSK_Initialize("bench") != VSK_OK || !sculpt_test::LoadGeneratedDataFolder()) return;
    VSK_BeginRendering(512, 512);
    head = sculpt_test::MakeNeutralHead().handle;
    VSK_CreateEmptyImage(&image);
    ready = true;
  }
};

Scene &TheScene() {
  static Scene scene;
  return scene;
}

void BM_RenderNeutralHead(benchmark::State &state) {
  Scene &scene = TheScene();
  if (!scene.ready) {
    state.SkipWithError("the generated data folder is missing");
    return;
  }
  FindModel(scene.head)->angles = {0, static_cast<float>(state.range(0)), 0};
  for (auto _ : state) benchmark::DoNotOptimize(VSK_RenderModelToImage(scene.head, scene.image));
}
BENCHMARK(BM_RenderNeutralHead)
    ->ArgName("turnDegrees")
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

void BM_Project66Points(benchmark::State &state) {
  Scene &scene = TheScene();
  if (!scene.ready) {
    state.SkipWithError("the generated data folder is missing");
    return;
  }
  FindModel(scene.head)->angles = {0, 20, 0};
  TPointi points[66];
  for (auto _ : state) benchmark::DoNotOptimize(VSK_GetModel2DProjection(scene.head, points));
}
BENCHMARK(BM_Project66Points)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
