// "Export to GIF...": the whole animation as a looping animated GIF.
//
// Every frame of the effect's duration is rendered at the template size
// (export_frames.h), from the start frame on and wrapping to frame 0 after
// the last, and saved as "masquer-preview-frame<k>.bmp" in a private folder
// of its own (private_temp_dir.h). Flipreel, beside the host program,
// joins them into "masquer-previewtmp.gif" there. The GIF is checked
// (Flipreel exited with 0 and wrote a non-empty file), moved to the host's
// temporary folder as "masquer-preview-<size in KiB>KB.gif" (outside the
// private folder, which goes when the export ends) and handed to the
// host's viewer.
#pragma once

#include <cstdint>

#include "effect_host/effect_api.h"
#include "export_frames.h"

namespace masquer {

class PrivateTempDir;

// The names of the working files inside the private folder.
inline constexpr const char *kFramePrefix = "masquer-preview-frame";
inline constexpr const char *kToolOutputName = "masquer-previewtmp.gif";

// Renders the n frames from timing.start into `dir` and runs Flipreel on
// them, leaving dir/"masquer-previewtmp.gif". 0; -1 for a failed check-out
// or check-in; the library code of a frame that cannot be rendered or
// saved; kExportBadTiming for a frame rate of 0; kExportBadSize for a
// template size outside 1..10000 or one that scales the bottom layer past
// the image limits; the codes of RunFlipreel (-11 the tool
// cannot be started, -12 it failed). Each failure notes what is wrong for
// the message (messages.h). Needs modelReady.
//
// A loop that fails ends the export there: the tool is not run on the
// frames written before, so its own failure (-11 when it is missing) never
// hides the frame's code, which tells what really went wrong.
int32_t MakePreviewGIF(const PF_InData *in_data, PF_ParamList params, const PrivateTempDir &dir,
                       const ExportTiming &timing);

// The button's work: 0 and nothing done without a model; otherwise the GIF
// made, renamed and shown, with *fileSize its size in bytes. 0 or the
// codes above; -11 also when the private folder cannot be made, -5 when the
// GIF cannot be moved to its final name.
int32_t ShowPreviewGIF(const PF_InData *in_data, PF_ParamList params, int64_t *fileSize);

}  // namespace masquer
