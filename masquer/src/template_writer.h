// "Save Template...": the whole animation as a template archive, a zip
// file that other programs read (nothing here reads it back).
//
// Entries, in this order (n frames, the per-frame entries hold one line a
// frame, frame j's values read at j x time_step; numbers as C's "%f" /
// "%d" write them in the "C" locale):
//   version                  "1.0"
//   alpha.png, alpha.grd     when a grid value is not 0 and "Face Alpha
//                            Layer" can be captured: that layer as PNG, and
//                            "66\r\n" then "x y\r\n" per grid point
//   color.txt                when the correction is on: "r g b\r\nR G B\r\n"
//   framecount, firstframe   n; the start frame and "\r\n"
//   fps, width, height       |time_scale / time_step|; Wt; Ht
//   muscles\furrowintensity, muscles\totalamount      value / 100 a frame
//   muscles\<i> <name>       for each definition i with a slider: its
//                            value / 100 a frame
//   bottomlayer, toplayer    a record a frame (below)
//   baby_face, dont_replace_teeth   "1\n" when the switch is on
//   facepos\coords           "x y" a frame, scaled by sx and sy
//   facepos\ox, oy, oz, perspective, size   (angles clamped as rendered;
//                            size scaled by sx)
//   preview.png, preview.gif when a model is ready: the start frame as
//                            rendered for the GIF, and the GIF itself
// A layer record: a 128-byte header "<j> <width> <height> <bytes>" padded
// with zero bytes, then width x height RGBA pixels, rows top-down; the
// layer is captured at the export's layer time and scaled by sx, sy, but
// neither fitted nor colour-corrected. The first frame whose layer cannot
// be captured ends the entry, without error.
//
// The archive's entries share one time stamp (UTC, taken when saving
// starts). It is written beside the target and put in place only when
// complete (zip_archive.h); its working files live in a private folder
// (private_temp_dir.h).
#pragma once

#include <cstdint>
#include <string>

#include "effect_host/effect_api.h"

namespace masquer {

// The longest chosen path the writer takes; a longer one is refused.
inline constexpr size_t kMaxTemplatePath = 255;

// The archive's path for the path chosen in the save dialog: ".zip" is
// appended when the whole path holds no '.' (a dot in a folder name counts).
// 0, or kExportPathTooLong for a path longer than kMaxTemplatePath.
int32_t TemplateArchivePath(const std::string &chosen, std::string *path);

// Writes the archive for the chosen path. 0; -1 a failed check-out or
// check-in; -3 no memory for the copy buffer; -5 an entry or working file
// that cannot be written or read; -11 the archive cannot be created or put
// in place; -13 the preview GIF cannot be opened; -14 time_step 0; -15 a
// path too long; -16 a template size outside 1..10000, or one that scales a
// layer past the image limits (the records hold every layer at the scaled
// size); the library code of a PNG that cannot be saved or of the preview's
// rendering; the codes of MakePreviewGIF (gif_export.h).
int32_t SaveTemplate(const PF_InData *in_data, PF_ParamList params, const std::string &chosen);

}  // namespace masquer
