// The effect's exports through the effect host, on the host's built-in
// animation of the sample photo (48 frames at 24 a second, 320 x 320): the
// whole "Export to GIF..." (every frame rendered, flattened and saved,
// Flipreel run, the GIF renamed) and the whole "Save Template..." of the
// same composition (the per-frame values, 48 bottom-layer records, the
// preview still and GIF). OpenMP keeps its default thread count.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "builtin_animation.h"
#include "host_session.h"

namespace {

using mqhost::HostSession;

struct Exports {
  std::string dir;
  std::unique_ptr<HostSession> session;
  int32_t gifButton = 0;
  int32_t templateButton = 0;

  Exports() {
    char tmpl[] = "/tmp/masquer-export-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    setenv("TMPDIR", dir.c_str(), 1);  // the exports' working folders and the shown GIF
    setenv("MASQUER_SETTINGS", "/dev/null", 1);
    mqhost::Scene scene = mqhost::BuiltinAnimation(
        std::string(MASQUER_SOURCE_DIR) + "/samples/astronaut.png", 512, 512, MASQUER_PLUGIN_PATH);
    session = std::make_unique<HostSession>(std::move(scene), [](const std::string &) {});
    session->Start();
    session->Render(0);  // the first frame builds the model
    gifButton = session->ParamIndex("Export to GIF...");
    templateButton = session->ParamIndex("Save Template...");
  }
  ~Exports() {
    session.reset();
    std::filesystem::remove_all(dir);
  }
};

Exports &TheExports() {
  static Exports exports;
  return exports;
}

void BM_GifExport48Frames320(benchmark::State &state) {
  Exports &e = TheExports();
  for (auto _ : state)
    if (e.session->Press(e.gifButton, 0) != PF_Err_NONE)
      state.SkipWithError("Export to GIF failed");
}
BENCHMARK(BM_GifExport48Frames320)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TemplateSave48Frames320(benchmark::State &state) {
  Exports &e = TheExports();
  const std::string archive = e.dir + "/bench-template.zip";
  for (auto _ : state) {
    e.session->state().scene.answers.save.push_back(archive);
    if (e.session->Press(e.templateButton, 0) != PF_Err_NONE)
      state.SkipWithError("Save Template failed");
  }
}
BENCHMARK(BM_TemplateSave48Frames320)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
