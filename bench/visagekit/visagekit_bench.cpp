// visagekit's image work beside OpenCV on one thread: the resize of a
// 512 x 512 RGBA rendering, as the avatar renderer scales its head
// rendering, shrunk to 0.7 (visagekit's cubic, Keys' with a = -0.75,
// widened by the shrink; peer: OpenCV's area resize) and grown to 1.5
// (visagekit's cubic; peers: OpenCV's cubic, the same a, and Lanczos-4
// resize), and the rotation that levels a picture's eyes (an RGB photo or
// an RGBA rendering), by 3 degrees about its centre (visagekit's cubic over
// 4 x 4 pixels; peer: a cubic warpAffine with replicated borders). The
// arithmetic differs (visagekit works in double precision, OpenCV in fixed
// point), so the ratios show how far the schedule is from a well-tuned
// peer.
#include <opencv2/imgproc.hpp>

#include "side_by_side.h"
#include "visagekit/visagekit.h"

namespace {

constexpr int kSide = 512;

// OpenCV's resize to set beside ours: area when shrinking, `grow` when growing.
template <int grow>
void ResizeRgba(benchmark::State &state, bool ours) {
  const double factor = state.range(0) / 10.0;
  const cv::Mat src = bench_primitives::Random(kSide, kSide, CV_8UC4);
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE, resized = VSK_NO_IMAGE;
  if (VSK_LoadImageFromBuffer(&image, src.data, kSide, kSide, kSide * 4, VSK_MODE_RGBA32) !=
          VSK_OK ||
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
      cv::resize(src, dst, dst.size(), 0, 0, factor < 1 ? cv::INTER_AREA : grow);
  }
  VSK_FreeImage(image);
  VSK_FreeImage(resized);
}

// The rotation of an RGB picture (a photo) or an RGBA one (a rendering).
template <VSK_IMAGEMODE mode>
void Rotate(benchmark::State &state, bool ours) {
  constexpr int channels = mode == VSK_MODE_RGB24 ? 3 : 4;
  const cv::Mat src = bench_primitives::Random(kSide, kSide, CV_8UC(channels));
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE, turned = VSK_NO_IMAGE;
  if (VSK_LoadImageFromBuffer(&image, src.data, kSide, kSide, kSide * channels, mode) != VSK_OK ||
      VSK_CreateEmptyImage(&turned) != VSK_OK) {
    state.SkipWithError("visagekit refused the picture");
    return;
  }
  const double centre = kSide / 2.0;
  const cv::Mat turn =
      cv::getRotationMatrix2D({static_cast<float>(centre), static_cast<float>(centre)}, 3.0, 1.0);
  cv::Mat dst(kSide, kSide, CV_8UC(channels));
  for (auto _ : state) {
    if (ours)
      benchmark::DoNotOptimize(VSK_RotateImageCenter(image, 3.0, centre, centre, turned));
    else
      cv::warpAffine(src, dst, turn, dst.size(), cv::INTER_CUBIC, cv::BORDER_REPLICATE);
  }
  VSK_FreeImage(image);
  VSK_FreeImage(turned);
}

}  // namespace

int main(int argc, char **argv) {
  cv::setNumThreads(1);
  if (VSK_Initialize("bench") != VSK_OK) return 1;
  bench_primitives::Register("visagekit_resize_rgba_512_x(/10)", ResizeRgba<cv::INTER_CUBIC>,
                             {7, 15});
  bench_primitives::Register("visagekit_resize_rgba_512_lanczos4_x(/10)",
                             ResizeRgba<cv::INTER_LANCZOS4>, {15});
  bench_primitives::Register("visagekit_rotate_rgb_512_3deg", Rotate<VSK_MODE_RGB24>);
  bench_primitives::Register("visagekit_rotate_rgba_512_3deg", Rotate<VSK_MODE_RGBA32>);
  const int status = bench_primitives::RunSideBySide(argc, argv);
  VSK_Finalize();
  return status;
}
