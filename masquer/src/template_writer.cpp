/*
 * SaveTemplate checks the input layer size, timing and geometry, allocates one copy buffer,
 * resolves the archive path, makes a private working folder and opens a ZipArchiveWriter.
 * WriteEntries then runs a fixed list of steps, each adding entries, and stops at the first
 * nonzero code. Only when every step succeeds is Commit called to put the archive in place; on any
 * other path the writer's destructor discards the half-written archive and the folder's destructor
 * removes the working files. Per-frame text entries are gathered whole by WriteSeries before being
 * added, while layer records stream into an entry left open across frames.
 */
#include "template_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <new>

#include "export_codes.h"
#include "export_frames.h"
#include "gif_export.h"
#include "layer_capture.h"
#include "messages.h"
#include "model_manager.h"
#include "param_at_frame.h"
#include "param_indices.h"
#include "plugin_state.h"
#include "private_temp_dir.h"
#include "zip_archive.h"

namespace masquer {
namespace {

// The one scratch buffer SaveTemplate allocates; AddFile reuses it to copy every working file into
// the archive.
constexpr size_t kCopyBufferSize = 131072;
// Every record header is exactly this long, whatever its text, so a reader can take a fixed 128
// bytes before each frame's pixels.
constexpr size_t kRecordHeaderSize = 128;

// "%f" of the "C" locale, whatever the process's locale is.
void AppendFixed(std::string &text, double value) {
  // The largest finite double has 309 integer digits; with sign, point and six decimals that is
  // 317 characters, so 400 holds any finite value.
  char digits[400];
  auto [end, ec] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  // If to_chars ever reports an error the value is left out; the caller still appends its
  // separator.
  if (ec == std::errc()) text.append(digits, end);
}

// Bounds both sides symmetrically: Clamp(100, 89) gives 89, Clamp(-400, 360) gives -360.
double Clamp(double value, double limit) { return std::clamp(value, -limit, limit); }

// What one save works with.
struct TemplateJob {
  const PF_InData *in;
  PF_ParamList params;
  // Every step writes into this one open archive, borrowed from SaveTemplate.
  ZipArchiveWriter &zip;
  const PrivateTempDir &dir;
  ExportGeometry geometry;
  ExportTiming timing;
  // kCopyBufferSize bytes, owned by SaveTemplate's unique_ptr.
  char *buffer;
};

// An entry of one text line a frame: line(j, text) appends frame j's line.
using LineWriter = std::function<int32_t(int32_t j, std::string &text)>;

// Calls line for frames 0 to frameCount - 1 into one string and adds the entry only after every
// frame succeeded; a failing frame adds nothing, and a frame count of 0 adds an empty entry.
int32_t WriteSeries(const TemplateJob &job, const std::string &name, const LineWriter &line) {
  std::string text;
  for (int32_t j = 0; j < job.timing.frameCount; ++j) {
    int32_t r = line(j, text);
    if (r != 0) return r;
  }
  return job.zip.AddText(name, text);
}

// A slider's value / 100 a frame.
int32_t WriteSliderSeries(const TemplateJob &job, const std::string &name, int32_t index) {
  // A failed read still formats its value, but the nonzero code ends the series, so that text is
  // never added; a slider at 50 gives "0.500000".
  return WriteSeries(job, name, [&](int32_t j, std::string &text) {
    double value = 0;
    int32_t r = ReadSliderAtFrame(job.in, index, j, &value);
    AppendFixed(text, value / 100.0);
    text += '\n';
    return r;
  });
}

// A pose value a frame: value(parameter at frame j) formatted with "%f\n".
int32_t WritePoseSeries(const TemplateJob &job, const std::string &name, int32_t index,
                        const std::function<double(const PF_ParamDef &)> &value) {
  // The backslash is part of the entry name: "ox" becomes the entry facepos\ox.
  return WriteSeries(job, "facepos\\" + name, [&](int32_t j, std::string &text) {
    // Zeroed, so a failed read formats 0 before its code stops the series.
    PF_ParamDef def{};
    int32_t r = ReadParamAtFrame(job.in, index, j, &def);
    AppendFixed(text, value(def));
    text += '\n';
    return r;
  });
}

// Writes alpha.png and alpha.grd only when the layer captures and ReadGridPoints reports a point;
// otherwise it returns 0 and adds neither entry.
int32_t WriteAlpha(const TemplateJob &job) {
  TPointf points[kGridPointCount];
  const bool anyPoint = ReadGridPoints(job.params, points);
  common::TFaceImage alpha;
  if (CheckoutLayerImage(kParamFaceAlphaLayer, job.in, 0, alpha) != 0 || !anyPoint) return 0;
  // The PNG goes through a file because AddFile copies entries from disk.
  const std::string png = job.dir.File("masquertmp.png");
  int32_t r = VSK_SaveImageToFile(alpha.Handle(), png.c_str());
  if (r == 0)
    r = job.zip.AddFile("alpha.png", png, job.buffer, kCopyBufferSize, kExportEntryFailed);
  if (r != 0) return r;
  // A count line, then one "x y" line for each of the kGridPointCount points, all ending in
  // "\r\n".
  std::string grid = std::to_string(kGridPointCount) + "\r\n";
  for (const TPointf &p : points) {
    AppendFixed(grid, p.x);
    grid += ' ';
    AppendFixed(grid, p.y);
    grid += "\r\n";
  }
  return job.zip.AddText("alpha.grd", grid);
}

// Definitions without a slider in the map are skipped; the entry name keeps the definition index
// i, so definition 3 is written as "muscles\3 <name>" from parameter kParamMusclesL plus its
// slider's offset.
int32_t WriteMuscles(const TemplateJob &job) {
  const TPluginState &state = State();
  for (int32_t i = 0; i < state.expressionCount; ++i) {
    const char *name = DefinitionAt(state, i).name;
    auto slider = state.muscleSliders.MuscleSliderMap.find(name);
    if (slider == state.muscleSliders.MuscleSliderMap.end()) continue;
    int32_t r = WriteSliderSeries(job, "muscles\\" + std::to_string(i) + " " + name,
                                  kParamMusclesL + slider->second);
    if (r != 0) return r;
  }
  return 0;
}

// One record a frame until a frame's layer cannot be captured.
int32_t WriteLayerRecords(const TemplateJob &job, const std::string &name, int32_t layer) {
  // One entry holds every frame's record; if BeginEntry fails the loop never runs and its code is
  // returned.
  int32_t r = job.zip.BeginEntry(name);
  const int32_t n = job.timing.frameCount;
  for (int32_t j = 0; j < n && r == 0; ++j) {
    common::TFaceImage image = CaptureWithAttempts(
        [&](common::TFaceImage &out) { return CheckoutLayerImageAt(layer, job.in, j, n, out); });
    // The first empty capture ends the entry without error; later frames are not tried.
    if (image.Empty()) break;
    r = ScaleLayerForExport(layer, job.geometry, &image);
    if (r != 0) break;
    common::TPixelBuffer pixels = image.ToPixelBuffer(VSK_MODE_RGBA32);
    // Drops the image before the pixels are written, so only one copy of a large layer is held.
    image = common::TFaceImage();  // one copy of a large layer at a time
    // Computed in 64 bits: 30000 x 30000 x 4 is 3,600,000,000, past a 32-bit int.
    const int64_t bytes = static_cast<int64_t>(pixels.width) * pixels.height * 4;
    // Zeroed first, so the bytes after snprintf's text are the zero padding; frame 2 of a 640 x
    // 480 layer gives "2 640 480 1228800" and then zeros up to 128 bytes.
    char header[kRecordHeaderSize] = {};
    std::snprintf(header, sizeof header, "%d %d %d %lld", j, pixels.width, pixels.height,
                  static_cast<long long>(bytes));
    r = job.zip.Write(header, sizeof header);
    if (r == 0) r = job.zip.Write(pixels.Bytes(), static_cast<size_t>(bytes));
  }
  // The entry is closed even after a failure, so the writer never keeps an open entry; an earlier
  // error wins over the close's code.
  int32_t closed = job.zip.EndEntry();
  return r != 0 ? r : closed;
}

// Each stage runs only if every earlier one returned 0; MakePreviewGIF leaves its result in the
// private folder under kToolOutputName, and a missing GIF there is reported as
// kExportNoPreviewGif.
int32_t WritePreview(const TemplateJob &job) {
  common::TFaceImage still;
  int32_t r =
      RenderExportFrame(job.in, job.geometry, job.timing.start, job.timing.frameCount, &still);
  const std::string png = job.dir.File("masquer-previewtmp.png");
  if (r == 0) r = VSK_SaveImageToFile(still.Handle(), png.c_str());
  if (r == 0)
    r = job.zip.AddFile("preview.png", png, job.buffer, kCopyBufferSize, kExportEntryFailed);
  if (r == 0) r = MakePreviewGIF(job.in, job.params, job.dir, job.timing);
  if (r == 0)
    r = job.zip.AddFile("preview.gif", job.dir.File(kToolOutputName), job.buffer, kCopyBufferSize,
                        kExportNoPreviewGif);
  return r;
}

int32_t WriteEntries(const TemplateJob &job) {
  const TPluginState &state = State();
  PF_ParamList params = job.params;
  // The lambdas below capture these by reference, so they must outlive the loop over steps.
  const double sx = job.geometry.sx, sy = job.geometry.sy;
  using Step = std::function<int32_t()>;
  // The array fixes the order of the entries; the loop stops at the first failing step, so no
  // later entry is written.
  const Step steps[] = {
      [&] { return job.zip.AddText("version", "1.0"); },
      [&] { return WriteAlpha(job); },
      [&] {
        // correctionActive is set from the Apply Correction checkbox when the user changes it.
        if (!state.correctionActive) return 0;
        const PF_Pixel &c = params[kParamCorrectionColor]->u.cd.value;
        return job.zip.AddText("color.txt", std::to_string(c.red) + " " + std::to_string(c.green) +
                                                " " + std::to_string(c.blue) + "\r\nR G B\r\n");
      },
      [&] { return job.zip.AddText("framecount", std::to_string(job.timing.frameCount)); },
      [&] { return job.zip.AddText("firstframe", std::to_string(job.timing.start) + "\r\n"); },
      [&] { return job.zip.AddText("fps", std::to_string(job.timing.fps)); },
      [&] { return job.zip.AddText("width", std::to_string(job.geometry.width)); },
      [&] { return job.zip.AddText("height", std::to_string(job.geometry.height)); },
      [&] { return WriteSliderSeries(job, "muscles\\furrowintensity", kParamFurrowIntensity); },
      [&] { return WriteSliderSeries(job, "muscles\\totalamount", kParamTotalAmount); },
      [&] { return WriteMuscles(job); },
      [&] { return WriteLayerRecords(job, "bottomlayer", kParamBottomLayer); },
      [&] { return WriteLayerRecords(job, "toplayer", kParamTopLayer); },
      [&] { return params[kParamBabyFace]->u.bd.value ? job.zip.AddText("baby_face", "1\n") : 0; },
      [&] {
        return params[kParamDontReplaceTeeth]->u.bd.value
                   ? job.zip.AddText("dont_replace_teeth", "1\n")
                   : 0;
      },
      [&] {
        return WriteSeries(job, "facepos\\coords", [&](int32_t j, std::string &text) {
          PF_ParamDef def{};
          int32_t r = ReadParamAtFrame(job.in, kParamCoords, j, &def);
          // Point values are 16.16 fixed point: x_value 6553600 is 100.0, which with sx 0.5
          // becomes "50.000000".
          AppendFixed(text, def.u.td.x_value / 65536.0 * sx);
          text += ' ';
          AppendFixed(text, def.u.td.y_value / 65536.0 * sy);
          text += '\n';
          return r;
        });
      },
      [&] {
        return WritePoseSeries(job, "ox", kParamOX, [](const PF_ParamDef &d) {
          // Angles are 16.16 fixed point too; 100 degrees is written as 89.
          return Clamp(d.u.ad.value / 65536.0, 89);
        });
      },
      [&] {
        return WritePoseSeries(job, "oy", kParamOY, [](const PF_ParamDef &d) {
          return Clamp(d.u.ad.value / 65536.0, 89);
        });
      },
      [&] {
        return WritePoseSeries(job, "oz", kParamOZ, [](const PF_ParamDef &d) {
          return Clamp(d.u.ad.value / 65536.0, 360);
        });
      },
      [&] {
        return WritePoseSeries(job, "perspective", kParamPerspective,
                               [](const PF_ParamDef &d) { return d.u.fs_d.value; });
      },
      [&] {
        // Size follows the horizontal scale sx only, never sy.
        return WritePoseSeries(job, "size", kParamSize,
                               [&](const PF_ParamDef &d) { return d.u.fs_d.value * sx; });
      },
      [&] { return state.modelReady ? WritePreview(job) : 0; },
  };
  for (const Step &step : steps) {
    int32_t r = step();
    if (r != 0) return r;
  }
  return 0;
}

// Taken once before the archive opens, so every entry carries the same stamp.
std::tm UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm stamp{};
  gmtime_r(&now, &stamp);
  return stamp;
}

}  // namespace

// "/out/face" becomes "/out/face.zip", but "/my.dir/face" is kept unchanged because any dot
// counts.
int32_t TemplateArchivePath(const std::string &chosen, std::string *path) {
  // The limit counts bytes: a 255-byte path is taken, 256 is refused.
  if (chosen.size() > kMaxTemplatePath) return kExportPathTooLong;
  *path = chosen;
  if (chosen.find('.') == std::string::npos) *path += ".zip";
  return 0;
}

int32_t SaveTemplate(const PF_InData *in_data, PF_ParamList params, const std::string &chosen) {
  int32_t r = ReadInputLayerSize(in_data);
  if (r != 0) return r;
  ExportTiming timing;
  r = ComputeExportTiming(in_data, params, &timing);
  if (r != 0) return r;
  ExportGeometry geometry;
  r = ComputeExportGeometry(params, &geometry);
  if (r != 0) return r;
  // nothrow new turns a failed allocation into kExportNoMemory instead of an exception.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBufferSize]);
  if (!buffer) return kExportNoMemory;
  std::string target;
  r = TemplateArchivePath(chosen, &target);
  if (r != 0) {
    NoteFailure("the chosen path holds more than 255 characters: " + chosen);
    return r;
  }
  const std::tm stamp = UtcNow();
  // Declared before zip, so zip is destroyed first: the temporary archive is discarded before the
  // working folder is removed.
  PrivateTempDir dir;
  if (!dir.ok()) {
    NoteFailure("no private working folder can be made in " + HostTempFolder());
    return kExportCannotCreate;
  }
  ZipArchiveWriter zip(target, stamp);
  r = zip.Open();
  if (r != 0) {
    NoteFailure("the archive cannot be created beside " + target);
    return r;
  }
  r = WriteEntries(TemplateJob{in_data, params, zip, dir, geometry, timing, buffer.get()});
  // Commit runs only when every entry was written; otherwise the writer's destructor discards the
  // temporary archive and the target is untouched.
  if (r == 0) r = zip.Commit();
  // Only these two codes record a note; other nonzero codes return without one.
  if (r == kExportEntryFailed || r == kExportCannotCreate) {
    NoteFailure("the archive " + target + " was not written whole; what was there before stays");
  }
  return r;
}

}  // namespace masquer
