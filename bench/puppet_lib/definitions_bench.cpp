// VSK_LoadExpressionDefinition + VSK_AdjustExpressionDefinition of the 59
// generated definitions onto the avatar of the sample photo, on the number of
// OpenMP threads given as the argument; each step also alone.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <string>

#include "puppet_lib/puppet_lib.h"

namespace {

// The definitions file is taken from the data folder named at build time.
const std::string kMuscles = std::string(MASQUER_DATA_DIR) + "/muscles/muscles.xml";

// The started library and the sample avatar, made once.
struct Avatar {
  // A value of -1 means no usable avatar; Run skips every case when it sees it.
  TModelHandle model = -1;
  Avatar() {
    const std::string photoPath = std::string(MASQUER_SOURCE_DIR) + "/samples/astronaut.png";
    VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
    TPointi points[66] = {};
    // The chain short-circuits: each step runs only if every earlier one succeeded, and the 66
    // detected points feed the model build.
    if (VSK_Initialize("bench") != VSK_OK ||
        VSK_InitAvatars((std::string(MASQUER_DATA_DIR) + "/Sculpt_res/").c_str(), 512) != 0 ||
        VSK_LoadImageFromFile(&photo, photoPath.c_str()) != VSK_OK ||
        VSK_DetectAvatarFeatures(photo, points, 66) != 0 ||
        VSK_CreateAvatarModel(&model, photo, points, 66) != 0) {
      // The model is reset to -1 whichever step failed, so a partly made handle is never used.
      model = -1;
    }
    // The photo is freed on every path; it is still VSK_NO_IMAGE if loading failed.
    VSK_FreeImage(photo);
  }
};

TModelHandle TheAvatar() {
  // This function-local static is built on the first call only, then shared by all three
  // benchmarks and both thread counts.
  static const Avatar avatar;
  return avatar.model;
}

struct Definitions {
  void *array = nullptr;
  int32_t count = 0;
  bool Load() { return VSK_LoadExpressionDefinition(kMuscles.c_str(), &array, &count) == 0; }
  // Free clears the pointer after release, so the set holds nothing freed.
  void Free() {
    VSK_FreeExpressionDefinition(array, count);
    array = nullptr;
  }
};

enum class Steps { kLoad, kAdjust, kBoth };

void Run(benchmark::State &state, Steps steps) {
  const TModelHandle avatar = TheAvatar();
  if (avatar < 0) {
    state.SkipWithError("the data folder or the sample photo is missing");
    return;
  }
  // The thread count is global, so it is restored after the loop and the next case starts from the
  // previous setting.
  const int saved = omp_get_max_threads();
  omp_set_num_threads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Definitions set;
    // The timing per mode: kBoth times Load and Adjust; kLoad times Load only, yet still runs
    // Adjust untimed; kAdjust times Adjust only. Free is never timed.
    if (steps == Steps::kAdjust) state.PauseTiming();
    if (!set.Load()) {
      state.SkipWithError("the definitions do not load");
      break;
    }
    if (steps == Steps::kAdjust) state.ResumeTiming();
    if (steps == Steps::kLoad) state.PauseTiming();
    VSK_AdjustExpressionDefinition(avatar, set.array, set.count);
    // In kLoad the timer is already paused at this point, so only the other two modes pause here.
    if (steps != Steps::kLoad) state.PauseTiming();
    set.Free();
    state.ResumeTiming();
  }
  omp_set_num_threads(saved);
}

void BM_LoadAndAdjustDefinitions(benchmark::State &state) { Run(state, Steps::kBoth); }
void BM_LoadDefinitions(benchmark::State &state) { Run(state, Steps::kLoad); }
void BM_AdjustDefinitions(benchmark::State &state) { Run(state, Steps::kAdjust); }

// The argument is the OpenMP thread count, 1 or 8. Real time is reported because CPU time would
// add up the time of all threads.
BENCHMARK(BM_LoadAndAdjustDefinitions)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadDefinitions)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AdjustDefinitions)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
