// Each case runs twice, as "<case>/ours" and "<case>/opencv", on the same
// inputs; after the run the ratio ours / OpenCV of each case is printed.
#include <opencv2/imgproc.hpp>

#include "primitives/primitives.h"
#include "side_by_side.h"

namespace {

using bench_primitives::Random;
using bench_primitives::Register;
using bench_primitives::Step;

// Linear enlargement by 2 of a square image of side `side`.
template <int Depth>
void LinearUp(benchmark::State &state, bool ours) {
  // The range is 256 or 1024, so the output is 512 or 2048 pixels square.
  const int side = static_cast<int>(state.range(0));
  const cv::Mat src = Random(side, side, Depth);
  cv::Mat dst(2 * side, 2 * side, Depth);
  const TRecti roi{0, 0, side, side};
  for (auto _ : state) {
    if (ours) {
      // if constexpr picks the 8-bit or float call at compile time, so only the call that matches
      // the pointer type is built.
      if constexpr (Depth == CV_8U) {
        Resize_8u_C1(src.data, {side, side}, Step(src), &roi, dst.data, Step(dst),
                     {2 * side, 2 * side}, 2.0, 2.0, PRIM_INTERP_LINEAR);
      } else {
        Resize_32f_C1(src.ptr<float>(), {side, side}, Step(src), &roi, dst.ptr<float>(), Step(dst),
                      {2 * side, 2 * side}, 2.0, 2.0, PRIM_INTERP_LINEAR);
      }
    } else {
      // The destination size is given explicitly, so the scale factors are passed as 0.
      cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_LINEAR);
    }
    benchmark::DoNotOptimize(dst.data);
  }
}

// Area-averaging reduction of a 1024 x 1024 8-bit image by `divisor`/10.
void AreaDown(benchmark::State &state, bool ours) {
  // The argument is ten times the divisor. 37 gives a factor of 10/37 and a side of int(10240/37)
  // = int(276.76) = 276; 40 gives 0.25 and a side of 256.
  const double factor = 10.0 / static_cast<double>(state.range(0));
  const cv::Mat src = Random(1024, 1024, CV_8U);
  // The tiny addition keeps a product that lands just below a whole number from truncating one
  // pixel short.
  const int side = static_cast<int>(1024 * factor + 1e-7);
  cv::Mat dst(side, side, CV_8U);
  const TRecti roi{0, 0, 1024, 1024};
  for (auto _ : state) {
    if (ours) {
      // The literal step of 1024 equals the row step of a newly made, continuous 1024-wide 8-bit
      // Mat.
      Resize_8u_C1(src.data, {1024, 1024}, 1024, &roi, dst.data, Step(dst), {side, side}, factor,
                   factor, PRIM_INTERP_SUPERSAMPLE);
    } else {
      cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_AREA);
    }
    benchmark::DoNotOptimize(dst.data);
  }
}

void ChannelToPlane(benchmark::State &state, bool ours) {
  const cv::Mat src = Random(512, 512, CV_8UC4);
  cv::Mat dst(512, 512, CV_8U);
  for (auto _ : state) {
    if (ours) {
      // Offsetting the source by 3 points at channel 3 of the first pixel, which matches
      // extractChannel with index 3.
      CopyChannelToPlane_8u_C4C1(src.data + 3, Step(src), dst.data, Step(dst), {512, 512});
    } else {
      cv::extractChannel(src, dst, 3);
    }
    benchmark::DoNotOptimize(dst.data);
  }
}

void PlaneToChannel(benchmark::State &state, bool ours) {
  const cv::Mat plane = Random(512, 512, CV_8U);
  // The destination starts random, so the other three channels hold data and only channel 3 is
  // overwritten.
  cv::Mat dst = Random(512, 512, CV_8UC4);
  for (auto _ : state) {
    if (ours) {
      CopyPlaneToChannel_8u_C1C4(plane.data, Step(plane), dst.data + 3, Step(dst), {512, 512});
    } else {
      cv::insertChannel(plane, dst, 3);
    }
    benchmark::DoNotOptimize(dst.data);
  }
}

void BytesToFloats(benchmark::State &state, bool ours) {
  const cv::Mat src = Random(512, 512, CV_8U);
  cv::Mat dst(512, 512, CV_32F);
  for (auto _ : state) {
    if (ours) {
      Convert_8u32f_C1(src.data, Step(src), dst.ptr<float>(), Step(dst), {512, 512});
    } else {
      src.convertTo(dst, CV_32F);
    }
    benchmark::DoNotOptimize(dst.data);
  }
}

void FloatsToBytes(benchmark::State &state, bool ours) {
  cv::Mat src = Random(512, 512, CV_32F);
  // Random gives values from 0 to 255, so the source spans -20 to about 311.5, which exercises
  // both saturation ends and rounding.
  src = src * 1.3 - 20.0;  // fractions and values out of range
  cv::Mat dst(512, 512, CV_8U);
  for (auto _ : state) {
    if (ours) {
      Convert_32f8u_C1(src.ptr<float>(), Step(src), dst.data, Step(dst), {512, 512},
                       PRIM_ROUND_NEAREST_EVEN);
    } else {
      src.convertTo(dst, CV_8U);
    }
    benchmark::DoNotOptimize(dst.data);
  }
}

}  // namespace

int main(int argc, char **argv) {
  // OpenCV is held to one thread, as the primitives under test run.
  cv::setNumThreads(1);
  // Each argument is the source side, and each runs as its own case.
  Register("linear_8u_C1_x2", LinearUp<CV_8U>, {256, 1024});
  Register("linear_32f_C1_x2", LinearUp<CV_32F>, {256, 1024});
  // Each argument is ten times the divisor, so 37 means 3.7 and 40 means 4.
  Register("area_8u_C1_div(x10)", AreaDown, {37, 40});
  // An empty argument list registers a single run without arguments.
  Register("channel_to_plane_8u_C4C1_512", ChannelToPlane, {});
  Register("plane_to_channel_8u_C1C4_512", PlaneToChannel, {});
  Register("convert_8u32f_512", BytesToFloats, {});
  Register("convert_32f8u_512", FloatsToBytes, {});
  return bench_primitives::RunSideBySide(argc, argv);
}
