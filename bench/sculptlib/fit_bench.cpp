// Fitting the head to the sample photo, the radial-basis warp of a face
// frame, and one frame's deformation (a morph and a linear muscle) of the
// fitted head, on one core (run with OMP_NUM_THREADS=1).
#include <benchmark/benchmark.h>

#include <vector>

#include "neutral_head.h"
#include "sample_photo.h"
#include "state.h"

namespace {

using namespace sculpt;

// The data folder, the sample's points and a head fitted to them, made once.
struct Fitted {
  TModelHandle head = -1;
  TModelHandle morph = -1;
  TModelHandle backup = -1;  // the fitted head as fitted
  bool ready = false;

  Fitted() {
    if (VSK_Initialize("bench") != VSK_OK || !sculpt_test::LoadGeneratedDataFolder()) return;
    const sculpt_test::SamplePhoto &sample = sculpt_test::Sample();
    if (sample.image == VSK_NO_IMAGE) return;
    VSK_InitModel(&head, 0);
    if (VSK_CreateModelFromPhoto(head, sample.image, sample.points.data(), 0, nullptr) != 0) return;
    // A morph the size of the fitted head: every vertex moves a little.
    VSK_InitModel(&morph, 1);
    RegionVertexLists d;
    VSK_GetModelVertices(*FindModel(head), d);
    for (auto &region : d)
      for (auto &v : region) v = TVector3f{0.001f, -0.002f, 0.0005f};
    VSK_SetModelVertices(*FindModel(morph), d);
    VSK_InitModel(&backup, 0);
    VSK_CopyModel(head, backup);
    ready = true;
  }
};

Fitted &TheHead() {
  static Fitted fitted;
  return fitted;
}

#define REQUIRE_HEAD(scene)                                          \
  Fitted &scene = TheHead();                                         \
  if (!scene.ready) {                                                \
    state.SkipWithError("the data folder or the sample is missing"); \
    return;                                                          \
  }

void BM_CreateModelFromPhotoEx(benchmark::State &state) {
  REQUIRE_HEAD(scene);
  const sculpt_test::SamplePhoto &sample = sculpt_test::Sample();
  for (auto _ : state) {
    benchmark::DoNotOptimize(VSK_CreateModelFromPhotoEx(
        scene.head, sample.image, sample.points.data(), 0, nullptr, false, false));
  }
}
BENCHMARK(BM_CreateModelFromPhotoEx)->Unit(benchmark::kMillisecond);

void BM_WarpImageRBF_256_70(benchmark::State &state) {
  REQUIRE_HEAD(scene);
  std::vector<uint8_t> px(256 * 256 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 31 % 253);
  VSK_IMAGEHANDLE src = VSK_NO_IMAGE, dst = VSK_NO_IMAGE;
  VSK_LoadImageFromBuffer(&src, px.data(), 256, 256, 256 * 4, VSK_MODE_RGBA32);
  VSK_CreateEmptyImage(&dst);
  std::vector<TPointi> from(70), to(70);
  for (int k = 0; k < 70; ++k) {
    from[k] = TPointi{20 + (k % 10) * 22, 20 + (k / 10) * 30};
    to[k] = TPointi{from[k].x + (k % 5) - 2, from[k].y + (k % 3) - 1};
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        VSK_WarpImageRBF(src, dst, from.data(), to.data(), 70, VSK_MODE_RGBA32));
  }
  VSK_FreeImage(src);
  VSK_FreeImage(dst);
}
BENCHMARK(BM_WarpImageRBF_256_70)->Unit(benchmark::kMillisecond);

void BM_MorphFittedHead(benchmark::State &state) {
  REQUIRE_HEAD(scene);
  for (auto _ : state) benchmark::DoNotOptimize(VSK_ApplyMorph(scene.head, scene.morph, 0.0f));
}
BENCHMARK(BM_MorphFittedHead)->Unit(benchmark::kMicrosecond);

// A zygomatic-like muscle from the cheek outline to the mouth corner.
struct CheekMuscle {
  TVector3f S, K, N1, N2;
  explicit CheekMuscle(TModelHandle head) {
    TVector3f p[66];
    VSK_GetModel3DPoints(head, p);
    S = p[52], K = p[3], N1 = p[50], N2 = p[5];
  }
  int32_t Contract(TModelHandle head) const {
    return VSK_LinearMuscleContraction(head, &S, &K, &N1, &N2, 0.5f, 0.05f, 1.0f, nullptr, 1);
  }
};

void BM_LinearMuscleFittedHead(benchmark::State &state) {
  REQUIRE_HEAD(scene);
  const CheekMuscle muscle(scene.head);
  for (auto _ : state) {
    state.PauseTiming();
    VSK_CopyModel(scene.backup, scene.head);
    state.ResumeTiming();
    benchmark::DoNotOptimize(muscle.Contract(scene.head));
  }
}
BENCHMARK(BM_LinearMuscleFittedHead)->Unit(benchmark::kMicrosecond);

// One frame as the plug-in runs it: restore the head, one morph, one muscle.
void BM_FrameDeformation(benchmark::State &state) {
  REQUIRE_HEAD(scene);
  const CheekMuscle muscle(scene.head);
  for (auto _ : state) {
    VSK_CopyModel(scene.backup, scene.head);
    VSK_ApplyMorph(scene.head, scene.morph, 0.7f);
    benchmark::DoNotOptimize(muscle.Contract(scene.head));
  }
}
BENCHMARK(BM_FrameDeformation)->Unit(benchmark::kMicrosecond);

}  // namespace
