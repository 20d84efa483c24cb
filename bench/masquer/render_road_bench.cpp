// The plug-in through the effect host on one core: one frame of the render
// road at 640 x 480 with ten active muscle sliders (the host's check-outs of
// the bottom layer and the output copy included), and the model build that
// a changed face layer or project causes.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host_session.h"
#include "image_io.h"

namespace {

using mqhost::HostSession;

// A 640 x 480 effect layer and bottom layer (a gradient), the sample photo
// as the face layer.
struct Road {
  std::string dir;
  std::unique_ptr<HostSession> session;
  int frame = 0;

  Road() {
    char tmpl[] = "/tmp/masquer-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    mqhost::Image bg{640, 480, std::vector<uint8_t>(640 * 480 * 4)};
    for (size_t p = 0; p < bg.rgba.size(); p += 4) {
      bg.rgba[p] = static_cast<uint8_t>(p / 4 % 640 / 3);
      bg.rgba[p + 1] = static_cast<uint8_t>(p / 4 / 640 / 2);
      bg.rgba[p + 2] = 120;
      bg.rgba[p + 3] = 255;
    }
    mqhost::SavePng(dir + "/bg.png", bg);
    setenv("MASQUER_SETTINGS", "/dev/null", 1);
    nlohmann::json params = {
        {"Face Layer", "face"}, {"Bottom Layer", "bg"}, {"Coords", {320, 240}}};
    const char *sliders[] = {"Zygomatic maj L", "Zygomatic maj R", "Jaw open",    "Frontalis L",
                             "Frontalis R",     "Orb oculi L",     "Orb oculi R", "Risorius L",
                             "Risorius R",      "Gaze LR"};
    double amount = 20;
    for (const char *name : sliders) params[name] = {{"keys", {{0, 0}, {100, amount += 5}}}};
    nlohmann::json doc = {
        {"project", "Bench"},
        {"composition", {{"frame_rate", 24}, {"duration", 100}}},
        {"layers",
         {{{"name", "bg"}, {"file", "bg.png"}},
          {{"name", "face"},
           {"file", std::string(MASQUER_SOURCE_DIR) + "/samples/astronaut.png"}}}},
        {"effect", {{"plugin", MASQUER_PLUGIN_PATH}, {"layer", "bg"}, {"params", params}}}};
    session =
        std::make_unique<HostSession>(mqhost::ParseScene(doc, dir), [](const std::string &) {});
    session->Start();
    session->Render(0);  // the first frame builds the model
  }
  ~Road() {
    session.reset();
    std::filesystem::remove_all(dir);
  }
};

Road &TheRoad() {
  static Road road;
  return road;
}

void BM_RenderFrame640x480(benchmark::State &state) {
  omp_set_num_threads(1);
  Road &road = TheRoad();
  for (auto _ : state) {
    road.frame = (road.frame + 1) % 100;
    if (road.session->Render(road.frame) != PF_Err_NONE) state.SkipWithError("Render failed");
  }
}
BENCHMARK(BM_RenderFrame640x480)->Unit(benchmark::kMillisecond);

// A changed project name makes the next Render rebuild both models from the
// face layer, as a changed face layer does; one frame is drawn with it.
void BM_ModelBuildAndFrame(benchmark::State &state) {
  omp_set_num_threads(1);
  Road &road = TheRoad();
  int n = 0;
  for (auto _ : state) {
    road.session->state().scene.project = "Bench " + std::to_string(++n);
    if (road.session->Render(0) != PF_Err_NONE) state.SkipWithError("Render failed");
  }
}
BENCHMARK(BM_ModelBuildAndFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
