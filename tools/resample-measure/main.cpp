// resample-measure: takes pictures through each of visagekit's resampling
// filters and prints, per step, how much detail survives (the mean gradient
// beside the original's, and the PSNR) and how far a hard edge overshoots.
// A tuning aid for choosing the library's filters (resample_filters.h).
//
// Steps, each measured against the original picture H:
// - rotate a: H turned by a and back by -a about its centre;
// - grow g: H shrunk by area to 1/g of its size (the same for every
//   filter), then grown back to H's size with the filter;
// - shrink s: H shrunk to s of its size with the filter, then grown back
//   with Lanczos-3 (the same for every filter).
// Overshoot: the same step on a disk of level 64 on 192 (edges at every
// angle and phase), the most any pixel leaves 64..192 (after the shrink,
// before growing back).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "geometry.h"
#include "measures.h"
#include "rotate_forms.h"
#include "visagekit/visagekit.h"

namespace {

using vsk::Filter;
using vsk::Image;

struct Named {
  Filter filter;
  const char *name;
};
constexpr Named kFilters[] = {{Filter::kArea, "area"},
                              {Filter::kTriangle, "linear"},
                              {Filter::kCatmullRom, "Catmull-Rom"},
                              {Filter::kCubic075, "cubic a=-0.75"},
                              {Filter::kLanczos3, "Lanczos-3"}};

void Usage(FILE *to) {
  std::fprintf(
      to,
      "usage: resample-measure [--rotate DEG]... [--grow F]... [--shrink F]... PICTURE...\n"
      "Takes each picture (PNG, JPEG or BMP) through visagekit's resampling filters and\n"
      "prints per step and filter: sharpness (mean gradient of the result over the\n"
      "original's), PSNR against the original, and the overshoot of a hard edge in levels.\n"
      "Defaults: --rotate 3 --rotate 10 --grow 1.16 --grow 1.5 --grow 2 --shrink 0.7 --shrink "
      "0.4\n");
}

bool Load(const char *path, Image &image) {
  VSK_IMAGEHANDLE handle = VSK_NO_IMAGE;
  if (VSK_LoadImageFromFile(&handle, path) != VSK_OK) return false;
  int32_t w = 0, h = 0, bytes = 0;
  VSK_GetImageWidth(handle, &w);
  VSK_GetImageHeight(handle, &h);
  VSK_GetImageBufferSize(handle, &bytes, VSK_MODE_RGB24);
  image = vsk::MakeImage(w, h, VSK_MODE_RGB24);
  const bool ok = VSK_SaveImageToBuffer(handle, image.pixels.data(), VSK_MODE_RGB24) == VSK_OK;
  VSK_FreeImage(handle);
  return ok && w > 0 && h > 0;
}

// A disk of level 64 on 192, a third of the picture across.
Image Disk(int32_t side) {
  Image disk = vsk::MakeImage(side, side, VSK_MODE_RGB24);
  const double c = side / 2.0 - 0.3, r = side / 3.0;
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x)
      std::memset(&disk.pixels[(static_cast<size_t>(y) * side + x) * 3],
                  std::hypot(x - c, y - c) < r ? 64 : 192, 3);
  return disk;
}

int32_t Scaled(int32_t side, double f) {
  return std::max(1, static_cast<int32_t>(std::lround(side * f)));
}

// One step: `run` takes a picture through it with the filter; `probe`, when
// given, is what the overshoot is read on (default: the result).
struct Step {
  std::string name;
  std::vector<Filter> filters;
  std::function<Image(const Image &, Filter)> run;
  std::function<Image(const Image &, Filter)> probe;
};

void Print(const Step &step, const Image &picture, const Image &disk) {
  using picture_measures::InsideMargin;
  const picture_measures::Region inside =
      InsideMargin(picture.width, picture.height, std::max(picture.width, picture.height) / 8);
  const picture_measures::Plane original = measure::LumaOf(picture);
  const double gradient = picture_measures::MeanGradient(original, inside);
  for (Filter filter : step.filters) {
    const char *name = "";
    for (const Named &n : kFilters)
      if (n.filter == filter) name = n.name;
    const picture_measures::Plane result = measure::LumaOf(step.run(picture, filter));
    const picture_measures::Plane edge =
        measure::LumaOf((step.probe ? step.probe : step.run)(disk, filter));
    std::printf("| %s | %s | %.3f | %.2f | %.1f |\n", step.name.c_str(), name,
                picture_measures::MeanGradient(result, inside) / gradient,
                picture_measures::Psnr({&result, 1}, {&original, 1}, inside),
                measure::Overshoot(
                    edge, 64, 192,
                    InsideMargin(edge.width, edge.height, std::max(edge.width, edge.height) / 8)));
  }
}

std::vector<Step> Steps(const std::vector<double> &angles, const std::vector<double> &grows,
                        const std::vector<double> &shrinks) {
  std::vector<Step> steps;
  const std::vector<Filter> interpolating = {Filter::kTriangle, Filter::kCatmullRom,
                                             Filter::kCubic075, Filter::kLanczos3};
  for (double a : angles)
    steps.push_back({"rotate " + std::to_string(a).substr(0, 4) + "° and back",
                     interpolating,
                     [a](const Image &p, Filter f) {
                       const double cx = (p.width - 1) / 2.0, cy = (p.height - 1) / 2.0;
                       return vsk::RotateFiltered(f, vsk::RotateFiltered(f, p, a, cx, cy), -a, cx,
                                                  cy);
                     },
                     {}});
  for (double g : grows)
    steps.push_back({"grow " + std::to_string(g).substr(0, 4),
                     interpolating,
                     [g](const Image &p, Filter f) {
                       const Image small =
                           vsk::Resize(p, Scaled(p.width, 1 / g), Scaled(p.height, 1 / g),
                                       {Filter::kTriangle, Filter::kArea});
                       return vsk::Resize(small, p.width, p.height, {f, Filter::kArea});
                     },
                     {}});
  for (double s : shrinks) {
    auto shrink = [s](const Image &p, Filter f) {
      return vsk::Resize(p, Scaled(p.width, s), Scaled(p.height, s), {Filter::kLanczos3, f});
    };
    steps.push_back(
        {"shrink " + std::to_string(s).substr(0, 4),
         std::vector<Filter>{Filter::kArea, Filter::kTriangle, Filter::kCatmullRom,
                             Filter::kCubic075, Filter::kLanczos3},
         [shrink](const Image &p, Filter f) {
           return vsk::Resize(shrink(p, f), p.width, p.height, {Filter::kLanczos3, Filter::kArea});
         },
         shrink});
  }
  return steps;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<double> angles, grows, shrinks;
  std::vector<const char *> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    std::vector<double> *list = arg == "--rotate"   ? &angles
                                : arg == "--grow"   ? &grows
                                : arg == "--shrink" ? &shrinks
                                                    : nullptr;
    if (list) {
      char *end = nullptr;
      const double v = i + 1 < argc ? std::strtod(argv[i + 1], &end) : 0.0;
      if (i + 1 >= argc || *end != '\0' || !std::isfinite(v) || (list != &angles && !(v > 0.0))) {
        std::fprintf(stderr, "resample-measure: %s needs a number%s\n", arg.c_str(),
                     list != &angles ? " above 0" : "");
        return 2;
      }
      list->push_back(v);
      ++i;
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, "resample-measure: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    } else {
      paths.push_back(argv[i]);
    }
  }
  if (paths.empty()) {
    Usage(stderr);
    return 2;
  }
  if (angles.empty() && grows.empty() && shrinks.empty()) {
    angles = {3.0, 10.0};
    grows = {1.16, 1.5, 2.0};
    shrinks = {0.7, 0.4};
  }
  const std::vector<Step> steps = Steps(angles, grows, shrinks);
  for (const char *path : paths) {
    Image picture;
    if (!Load(path, picture)) {
      std::fprintf(stderr, "resample-measure: cannot read %s\n", path);
      return 1;
    }
    std::printf(
        "\n%s (%d x %d)\n\n| step | filter | sharpness | PSNR dB | overshoot "
        "|\n|---|---|---:|---:|---:|\n",
        path, picture.width, picture.height);
    const Image disk = Disk(256);
    for (const Step &step : steps) Print(step, picture, disk);
  }
  return 0;
}
