// visagekit's resize of a 512 x 512 RGBA rendering, as the avatar renderer
// scales its head rendering, shrunk to 0.7 and grown to 1.5, beside OpenCV's
// area (shrinking) and linear (growing) resize of the same picture on one
// thread. The arithmetic differs (visagekit weighs in double precision), so
// the ratio shows how far the schedule is from a well-tuned peer.
#include <opencv2/imgproc.hpp>

#include "side_by_side.h"
#include "visagekit/visagekit.h"

namespace {

constexpr int kSide = 512;

void ResizeRgba(benchmark::State& state, bool ours) {
  const double factor = state.range(0) / 10.0;
  const cv::Mat src = bench_primitives::Random(kSide, kSide, CV_8UC4);
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE, resized = VSK_NO_IMAGE;
  if (VSK_LoadImageFromBuffer(&image, src.data, kSide, kSide, kSide * 4, VSK_MODE_RGBA32) != VSK_OK ||
      VSK_CreateEmptyImage(&resized) != VSK_OK) {
    state.SkipWithError("visagekit refused the picture");
    return;
  }
  const int side = static_cast<int>(kSide * factor + 0.5);
  cv::Mat dst(side, side, CV_8UC4);
  for (auto _ : state) {
    if (ours)
      benchmark::DoNotOptimize(VSK_ResizeImage(image, factor, resized));
    else
      cv::resize(src, dst, dst.size(), 0, 0, factor < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
  }
  VSK_FreeImage(image);
  VSK_FreeImage(resized);
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  if (VSK_Initialize("bench") != VSK_OK) return 1;
  bench_primitives::Register("visagekit_resize_rgba_512_x(/10)", ResizeRgba, {7, 15});
  const int status = bench_primitives::RunSideBySide(argc, argv);
  VSK_Finalize();
  return status;
}
