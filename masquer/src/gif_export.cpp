/*
 * Builds and shows the GIF preview. ShowPreviewGIF computes the timing and makes a private folder.
 * MakePreviewGIF renders every frame into that folder as numbered BMPs and runs Flipreel on them.
 * The result is then renamed into the host's temporary folder under a size-tagged name and opened
 * in the viewer.
 */
#include "gif_export.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "effect_host/services.h"
#include "export_codes.h"
#include "flipreel_runner.h"
#include "host_window.h"
#include "layer_capture.h"
#include "messages.h"
#include "plugin_state.h"
#include "private_temp_dir.h"

namespace masquer {

int32_t MakePreviewGIF(const PF_InData *in_data, PF_ParamList params, const PrivateTempDir &dir,
                       const ExportTiming &timing) {
  // The input layer's size is read first; if that fails, the export ends before any frame is
  // rendered.
  int32_t r = ReadInputLayerSize(in_data);
  if (r != 0) return r;
  if (timing.fps <= 0) {
    NoteFailure("the composition's frame rate is below one frame a second");
    return kExportBadTiming;
  }
  ExportGeometry geometry;
  r = ComputeExportGeometry(params, &geometry);
  if (r != 0) return r;
  const int32_t n = timing.frameCount;
  // The loop tests r, so it stops at the first frame that fails to render or save.
  for (int32_t k = 0; k < n && r == 0; ++k) {
    // The frame index wraps: with n = 10 and start = 7, k = 0..9 renders frames 7, 8, 9, 0, ...,
    // 6.
    const int32_t f = static_cast<int32_t>((static_cast<int64_t>(k) + timing.start) % n);
    common::TFaceImage frame;
    r = RenderExportFrame(in_data, geometry, f, n, &frame);
    if (r != 0) {
      NoteFailure("frame " + std::to_string(f) + " cannot be rendered");
      break;
    }
    // Files are named by k, not f, so Flipreel reads them in play order starting from 0.
    const std::string name = dir.File(kFramePrefix + std::to_string(k) + ".bmp");
    r = VSK_SaveImageToFile(frame.Handle(), name.c_str());
    if (r != 0) NoteFailure("frame " + std::to_string(f) + " cannot be saved as " + name);
  }
  // The frames of a failed loop would make a GIF nobody sees: the folder
  // goes with them.
  if (r != 0) return r;
  return RunFlipreel(dir.File(kFramePrefix), dir.File(kToolOutputName), timing.fps);
}

int32_t ShowPreviewGIF(const PF_InData *in_data, PF_ParamList params, int64_t *fileSize) {
  // Without a model, the button does nothing and reports success.
  if (!State().modelReady) return 0;
  ExportTiming timing;
  int32_t r = ComputeExportTiming(in_data, params, &timing);
  if (r != 0) return r;
  PrivateTempDir dir;
  if (!dir.ok()) {
    NoteFailure("no private working folder can be made in " + HostTempFolder());
    return kExportCannotCreate;
  }
  r = MakePreviewGIF(in_data, params, dir, timing);
  if (r != 0) return r;

  const std::string made = dir.File(kToolOutputName);
  struct stat info {};
  if (lstat(made.c_str(), &info) != 0) {
    NoteFailure("Flipreel's GIF is gone: " + made);
    return kExportEntryFailed;
  }
  *fileSize = info.st_size;
  // The size in KiB is truncated: 1536000 bytes gives 1500.
  const int32_t kib =
      static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(info.st_size) >> 10));
  // The result outlives the private folder, so it goes to the temporary
  // folder itself; rename replaces an old file (or a link) of that name and
  // never writes through one.
  const std::string folder = HostTempFolder();
  if (folder.empty()) {
    NoteFailure("the temporary folder is not known");
    return kExportEntryFailed;
  }
  // Because the name carries the size, a new preview of the same KiB size replaces the old file,
  // while a different size gets its own file.
  const std::string shown = folder + "masquer-preview-" + std::to_string(kib) + "KB.gif";
  if (std::rename(made.c_str(), shown.c_str()) != 0) {
    NoteFailure("the GIF cannot be moved to " + shown);
    return kExportEntryFailed;
  }
  // The viewer's result is ignored; the function returns 0 once the file is in place.
  EHS_OpenInViewer(HostMainWindow(in_data), shown.c_str());
  return 0;
}

}  // namespace masquer
