// masquer-fidelity: prints what the neutral head's road keeps of a photo's
// sharpness and colour, step by step, and how close the composited frame is
// to the photo.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "neutral_road.h"
#include "puppet_lib/puppet_lib.h"

namespace {

// Printed to stdout when --help is the only argument, and to stderr (exit 2) whenever the command
// line does not parse.
constexpr const char *kUsage =
    "usage: masquer-fidelity --photo FILE [--oy DEGREES] [--strip OUT.png [--zoom N]] [--steps "
    "DIR]\n"
    "Builds the effect's head from the photo's face (the photo's own teeth), places\n"
    "it on the photo's face as masquer-host's built-in animation does,\n"
    "and prints, for every step of the road from the face layer to the composited\n"
    "frame, the sharpness kept (mean luma gradient in the face region, scaled back to\n"
    "the photo's size, over the photo's) and the mean colour's shift in levels, over\n"
    "the region and part by part (each part of the face against the same part);\n"
    "then the frame's figures inside the head's outline: sharpness ratio, PSNR,\n"
    "colour shift (also part by part), the offset at which the frame best matches\n"
    "the photo, and the mean luma difference on the outline's outer 2 pixels (a\n"
    "seam), and against the photo moved by that offset the colour shift and the\n"
    "sharpness of the frame drawn over the moved photo; the same with the head\n"
    "placed on its own rendered points instead of the frontal grid's.\n"
    "options:\n"
    "  --oy DEGREES   turn the head from its rendering on (default 0)\n"
    "  --strip FILE   write the photo and the frame side by side (PNG)\n"
    "  --zoom N       the strip's pixels repeated N times each way (default 1)\n"
    "  --steps DIR    write every step's picture into DIR (PNG)\n"
    "  --help         print this and exit\n";

// An empty strip or steps path means that output is not written; turn is the --oy angle in
// degrees, and zoom must end up within 1 to 16.
struct Options {
  std::string photo, strip, steps;
  float turn = 0;
  int32_t zoom = 1;
};

// Every argument is read as a flag followed by its value, so an unknown flag (including --help
// among other arguments) or a missing --photo fails the whole parse.
bool Parse(int argc, char **argv, Options &o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A trailing flag with no value is rejected rather than ignored.
    if (i + 1 >= argc) return false;
    // The value is consumed here, so the loop's own increment moves on to the next flag.
    const std::string v = argv[++i];
    if (a == "--photo")
      o.photo = v;
    else if (a == "--oy")
      o.turn = std::strtof(v.c_str(), nullptr);
    else if (a == "--strip")
      o.strip = v;
    else if (a == "--steps")
      o.steps = v;
    else if (a == "--zoom")
      o.zoom = std::atoi(v.c_str());
    else
      return false;
  }
  // A non-numeric --zoom becomes 0 through atoi and fails here; a non-numeric --oy becomes 0
  // degrees and is accepted.
  return !o.photo.empty() && o.zoom >= 1 && o.zoom <= 16;
}

// The photo and the frame side by side, each cut to the head's outline with
// a margin, every pixel repeated `zoom` times each way.
fidelity::Picture Strip(const fidelity::NeutralRoad &road, int32_t zoom) {
  // The head's box comes from where the frame over flat blue differs from that blue, with no
  // shrink, so every covered pixel counts.
  const fidelity::Picture &photo = road.steps.front().picture;
  const fidelity::Region head = fidelity::RegionUnlike(road.overBlue, {30, 60, 220}, 0);
  // The box starts inverted so that the first head pixel sets all four bounds.
  int32_t x0 = photo.width, y0 = photo.height, x1 = 0, y1 = 0;
  for (int32_t y = 0; y < photo.height; ++y)
    for (int32_t x = 0; x < photo.width; ++x)
      if (head.Has(x, y))
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  const int32_t margin = 8;
  // Example: a head spanning x 100 to 200 with zoom 2 gives x0 92 and x1 208, so w is 117 × 2 =
  // 234 and the strip is 2 × 234 + 4 = 472 wide.
  x0 = std::max(0, x0 - margin), y0 = std::max(0, y0 - margin);
  x1 = std::min(photo.width - 1, x1 + margin), y1 = std::min(photo.height - 1, y1 + margin);
  const int32_t w = (x1 - x0 + 1) * zoom, h = (y1 - y0 + 1) * zoom, gap = 4;
  // Starting from 255 everywhere leaves the 4-pixel gap between the halves white.
  fidelity::Picture strip{2 * w + gap, h, std::vector<uint8_t>(size_t(2 * w + gap) * h * 4, 255)};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Integer division repeats each source pixel zoom times along both axes.
      const int32_t px = x0 + x / zoom, py = y0 + y / zoom;
      std::copy_n(photo.At(px, py), 4, &strip.rgba[4 * (size_t(y) * strip.width + x)]);
      // The frame is read at the same photo coordinates, so the two halves line up pixel for
      // pixel; the right half starts after w plus the gap.
      std::copy_n(road.overPhoto.At(px, py), 4,
                  &strip.rgba[4 * (size_t(y) * strip.width + w + gap + x)]);
    }
  // Alpha is forced opaque so that transparent pixels in either picture do not show through the
  // strip.
  for (size_t i = 3; i < strip.rgba.size(); i += 4) strip.rgba[i] = 255;
  return strip;
}

// The image handle is freed whether or not the write succeeds; only failures print anything.
bool Save(const fidelity::Picture &picture, const std::string &path) {
  const VSK_IMAGEHANDLE image = fidelity::MakeImage(picture);
  const bool ok = VSK_SaveImageToFile(image, path.c_str()) == VSK_OK;
  VSK_FreeImage(image);
  if (!ok) std::fprintf(stderr, "masquer-fidelity: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  // --help is honoured only as the sole argument; anywhere else, Parse rejects it.
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    // Exit code 2 means bad usage; every later failure returns 1.
    return 2;
  }
  if (const int32_t r = fidelity::StartLibraries(); r != 0) {
    std::fprintf(stderr, "masquer-fidelity: the libraries did not start (%d)\n", r);
    return 1;
  }
  VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
  if (VSK_LoadImageFromFile(&photo, o.photo.c_str()) != VSK_OK) {
    std::fprintf(stderr, "masquer-fidelity: cannot read %s\n", o.photo.c_str());
    return 1;
  }
  fidelity::NeutralRoad road;
  const int32_t code = fidelity::FollowNeutralRoad(photo, o.turn, road);
  // Only the road's pictures are used from here on, so the photo handle can be freed immediately.
  VSK_FreeImage(photo);
  if (code != 0) {
    // The step count shows how far the road got before the failing call.
    std::fprintf(stderr, "masquer-fidelity: the road stopped (%d) after %zu steps\n", code,
                 road.steps.size());
    return 1;
  }
  // The header's column widths match the row format below: name, eye distance, scale, sharpness,
  // then the overall and part-by-part colour shifts in R, G, B.
  std::printf("%-52s %6s %6s %9s %21s %21s\n", "step", "eyes", "scale", "sharpness",
              "colour shift R G B", "part by part R G B");
  for (const fidelity::StepFigures &f : fidelity::MeasureSteps(road))
    std::printf("%-52s %6.1f %6.3f %9.3f %7.1f %6.1f %6.1f %7.1f %6.1f %6.1f\n", f.name.c_str(),
                f.eyeDistance, f.scale, f.sharpness, f.colour[0], f.colour[1], f.colour[2],
                f.partColour[0], f.partColour[1], f.partColour[2]);
  // The same line layout serves both placements, so the two can be compared column by column.
  const auto print = [](const char *label, const fidelity::FrameFigures &f) {
    std::printf(
        "%s: eyes %.1f px, sharpness %.3f, PSNR %.2f dB, colour shift %.1f %.1f %.1f (part by part "
        "%.1f "
        "%.1f %.1f), offset %.2f %.2f, edge %.1f; at the offset: colour shift %.1f %.1f %.1f, "
        "sharpness over the moved photo %.3f\n",
        label, f.eyeDistance, f.sharpness, f.psnr, f.colour[0], f.colour[1], f.colour[2],
        f.partColour[0], f.partColour[1], f.partColour[2], f.offset[0], f.offset[1], f.edge,
        f.colourAtOffset[0], f.colourAtOffset[1], f.colourAtOffset[2], f.sharpnessOverMoved);
  };
  print("frame", road.frame);
  print("frame, head on its own points", road.frameOnOwnPoints);
  bool ok = true;
  // Save is called before && ok, so every write is attempted even after an earlier one fails, and
  // any failure makes the exit code 1.
  if (!o.strip.empty()) ok = Save(Strip(road, o.zoom), o.strip) && ok;
  if (!o.steps.empty())
    for (size_t i = 0; i < road.steps.size(); ++i)
      ok = Save(road.steps[i].picture, o.steps + "/step" + std::to_string(i) + ".png") && ok;
  if (!o.steps.empty())
    ok = Save(road.overBlue, o.steps + "/over-blue.png") &&
         Save(road.overPhoto, o.steps + "/over-photo.png") && ok;
  return ok ? 0 : 1;
}
