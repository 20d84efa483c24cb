/*
 * Parses masquer-host's command line into Options and builds a scene, either from a scene file or
 * as the built-in animation of a photo. It then applies the command-line overrides and runs the
 * scene through a HostSession, calling Start, RunSteps and Finish in that order. With --gif, the
 * last file the effect showed is copied to OUT and then removed. Failures surface as exceptions,
 * which RunCommandLine turns into exit code 1; a malformed command line gives 2.
 */
#include "cli.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "builtin_animation.h"
#include "common/file_targets.h"
#include "effect_host/services.h"
#include "host_session.h"

namespace mqhost {
namespace {

constexpr const char *kUsage =
    "usage: masquer-host SCENE.json [options]\n"
    "       masquer-host --photo FILE --gif OUT [options]\n"
    "Runs an effect plug-in as a compositing host would. A scene file (JSON)\n"
    "describes the project, composition, layers, effect parameters and steps;\n"
    "--photo runs the built-in animation (smile, open jaw, head turn) on a face\n"
    "photo and saves the effect's GIF export as OUT.\n"
    "options:\n"
    "  --plugin LIB      the effect's shared library (default for --photo:\n"
    "                    Masquer.so or libMasquer.so beside masquer-host)\n"
    "  --frames PATTERN  save every rendered frame, e.g. out/frame%04d.png\n"
    "  --progress        draw progress bars (default when stderr is a terminal)\n"
    "  --no-progress     do not\n"
    "  --open-viewer     open what the effect shows in the desktop's viewer\n"
    "  --help            print this and exit\n"
    "exit codes: 0 success, 1 a failed command, scene, image or effect,\n"
    "2 a wrong command line\n";

// Holds what the command line asked for. An unset progress means the choice is left to whether
// stderr is a terminal.
struct Options {
  std::string scene_file;
  std::string photo;
  std::string gif;
  std::string plugin;
  std::string frames;
  std::optional<bool> progress;
  bool open_viewer = false;
};

// Accepts at most one positional argument, taken as the scene file. A second positional, an
// unknown option, or an option missing its value makes the line wrong.
bool ParseOptions(int argc, char **argv, Options &o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as the value even if it starts with '-'. For example, "--gif
    // --progress" names a GIF called "--progress".
    auto next = [&](std::string &out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "--photo") {
      if (!next(o.photo)) return false;
    } else if (a == "--gif") {
      if (!next(o.gif)) return false;
    } else if (a == "--plugin") {
      if (!next(o.plugin)) return false;
    } else if (a == "--frames") {
      if (!next(o.frames)) return false;
    } else if (a == "--progress") {
      o.progress = true;
    } else if (a == "--no-progress") {
      o.progress = false;
    } else if (a == "--open-viewer") {
      o.open_viewer = true;
    } else if (!a.empty() && a[0] != '-' && o.scene_file.empty()) {
      o.scene_file = a;
    } else {
      return false;
    }
  }
  // --photo and --gif must come together and exclude a scene file. Without them, a scene file is
  // required. So "--photo a.png" alone, or "--gif x.gif scene.json", is rejected.
  bool common = !o.photo.empty() || !o.gif.empty();
  return common ? (o.scene_file.empty() && !o.photo.empty() && !o.gif.empty())
                : !o.scene_file.empty();
}

// Tries both library names in the host program's folder. If neither exists, or the host path
// cannot be found, it falls back to Masquer.so.
std::string PluginBesideHost() {
  char self[4096];
  if (EHS_GetHostProgramPath(self, sizeof self) < 0) return "Masquer.so";
  std::filesystem::path dir = std::filesystem::path(self).parent_path();
  for (const char *name : {"Masquer.so", "libMasquer.so"})
    if (std::filesystem::exists(dir / name)) return (dir / name).string();
  return (dir / "Masquer.so").string();
}

Scene MakeScene(const Options &o) {
  if (o.photo.empty()) return LoadScene(o.scene_file);
  // The photo is loaded here only for its width and height. A photo that cannot be read fails
  // before any effect is loaded.
  Image photo = LoadImage(o.photo);
  return BuiltinAnimation(o.photo, photo.width, photo.height,
                          o.plugin.empty() ? PluginBesideHost() : o.plugin);
}

// Before the run, so that it never ends on a target it cannot use: OUT's
// folder is made, as the frames' folders are, and OUT must be a place a
// new file may take.
void PrepareGifTarget(const std::string &out) {
  const std::filesystem::path folder = std::filesystem::path(out).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::string reason;
  if (!common::MayReplace(out, &reason)) throw std::runtime_error("\"" + out + "\" " + reason);
}

void Run(const Options &o) {
  if (!o.gif.empty()) PrepareGifTarget(o.gif);
  Scene scene = MakeScene(o);
  // --plugin overrides even a scene file's plugin. For --photo, BuiltinAnimation has already
  // received it.
  if (!o.plugin.empty()) scene.plugin = o.plugin;
  if (!o.frames.empty()) scene.output_frames = o.frames;
  // Without --progress or --no-progress, bars are drawn only when isatty reports stderr as a
  // terminal.
  scene.host.progress = o.progress.value_or(isatty(STDERR_FILENO) == 1);
  // A viewer request from the scene file stays on; the command line can only add one.
  scene.host.open_viewer = scene.host.open_viewer || o.open_viewer;
  HostSession session(std::move(scene),
                      [](const std::string &line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  session.Start();
  session.RunSteps();
  session.Finish();
  if (o.gif.empty()) return;
  // With several shown files, the last one is taken as the export.
  const auto &shown = session.state().viewer_paths;
  if (shown.empty()) throw std::runtime_error("the effect exported no GIF");
  // The host is the viewer here: it keeps the exported file as OUT, written
  // whole beside it before it takes OUT's place, and leaves no copy behind.
  const std::string failure = common::CopyReplacing(shown.back(), o.gif);
  // The shown file is removed whether or not the copy succeeded; the copy's failure is reported
  // afterwards.
  std::filesystem::remove(shown.back());
  if (!failure.empty()) throw std::runtime_error(failure);
  std::fprintf(stderr, "masquer-host: wrote %s\n", o.gif.c_str());
}

}  // namespace

int RunCommandLine(int argc, char **argv) {
  // "--help" counts only when it is the sole argument. Anywhere else, ParseOptions rejects it, and
  // the usage goes to stderr with code 2.
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    Run(o);
    return 0;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "masquer-host: %s\n", e.what());
    return 1;
  }
}

}  // namespace mqhost
