// Remap, Gaussian, dilate and erode, sub-pixel shift and Lab conversion,
// each case as "<case>/ours" and "<case>/opencv" on the same inputs, OpenCV
// held to one thread; the ratio ours / OpenCV of each case is printed last.
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "primitives/primitives.h"
#include "side_by_side.h"

namespace {

constexpr int kSide = 512;

using bench_primitives::Register;
using bench_primitives::Step;

// Random seeds its generator with 1, so every call of a given type returns the same pixels, and
// the ours and OpenCV runs see identical inputs.
cv::Mat Random(int type) { return bench_primitives::Random(kSide, kSide, type); }

void RemapLinearC4(benchmark::State &state, bool ours) {
  const cv::Mat src = Random(CV_8UC4);
  cv::Mat mx(kSide, kSide, CV_32F), my(kSide, kSide, CV_32F), dst(kSide, kSide, CV_8UC4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Every map value stays inside the source. For x from 0 to 511, mx runs from 3 - 2 = 1 up to
      // 3 + 500.78 + 2 = 505.78, and my behaves the same way, so the transparent border of
      // cv::remap never comes into play.
      mx.at<float>(y, x) = 3.0f + x * 0.98f + 2.0f * std::sin(y * 0.05f);
      my.at<float>(y, x) = 3.0f + y * 0.98f + 2.0f * std::cos(x * 0.05f);
    }
  // The region of interest is the whole source.
  const TRecti roi{0, 0, kSide, kSide};
  for (auto _ : state) {
    if (ours)
      Remap_8u_C4(src.data, {kSide, kSide}, Step(src), &roi, mx.ptr<float>(), Step(mx),
                  my.ptr<float>(), Step(my), dst.data, Step(dst), {kSide, kSide},
                  PRIM_INTERP_LINEAR);
    else
      cv::remap(src, dst, mx, my, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
    // DoNotOptimize keeps the destination writes from being optimized away.
    benchmark::DoNotOptimize(dst.data);
  }
}

void GaussianSigma2(benchmark::State &state, bool ours) {
  const cv::Mat src = Random(CV_32F);
  cv::Mat dst(kSide, kSide, CV_32F);
  const int k = 17;  // trunc(8 sigma) made odd, as the blur callers pass it
  int32_t bytes = 0;
  // The work buffer is sized once for this image and kernel and allocated before the loop, so the
  // allocation is not timed.
  GaussianBufferSize_32f_C1({kSide, kSide}, k, &bytes);
  std::vector<uint8_t> buffer(static_cast<size_t>(bytes));
  for (auto _ : state) {
    if (ours)
      GaussianFilter_32f_C1(src.ptr<float>(), Step(src), dst.ptr<float>(), Step(dst),
                            {kSide, kSide}, k, 2.0f, PRIM_BORDER_REPLICATE, 0.0f, buffer.data());
    else
      cv::GaussianBlur(src, dst, {k, k}, 2.0, 2.0, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(dst.data);
  }
}

// Dilate or erode of a 512 x 512 3-channel image by a 5 x 5 rectangle
// (range 0) or a disc of radius 4 (range 1).
void Morph(benchmark::State &state, bool ours, bool dilate) {
  const cv::Mat src = Random(CV_8UC3);
  cv::Mat dst(kSide, kSide, CV_8UC3);
  const int r = 4;
  // A range of 0 gives a 5 x 5 element of ones; a range of 1 gives a 9 x 9 zero element that the
  // loop below fills as a disc.
  cv::Mat element = state.range(0) == 0 ? cv::Mat::ones(5, 5, CV_8U)
                                        : cv::Mat::zeros(2 * r + 1, 2 * r + 1, CV_8U);
  if (state.range(0) == 1)
    for (int y = 0; y <= 2 * r; ++y)
      for (int x = 0; x <= 2 * r; ++x)
        element.at<uint8_t>(y, x) = (x - r) * (x - r) + (y - r) * (y - r) < r * r;
  // The anchor is the centre: (2, 2) for the rectangle and (4, 4) for the disc. OpenCV gets the
  // same anchor and element.
  const TPointi anchor{element.cols / 2, element.rows / 2};
  TMorphState *morph = nullptr;
  // The morphology state is built once, outside the timed loop, from the same element, and is
  // released after the loop.
  MorphStateCreate_8u_C3(kSide, element.data, {element.cols, element.rows}, anchor, &morph);
  for (auto _ : state) {
    if (ours && dilate)
      Dilate_8u_C3(src.data, Step(src), dst.data, Step(dst), {kSide, kSide}, PRIM_BORDER_REPLICATE,
                   morph);
    else if (ours)
      Erode_8u_C3(src.data, Step(src), dst.data, Step(dst), {kSide, kSide}, PRIM_BORDER_REPLICATE,
                  morph);
    else if (dilate)
      cv::dilate(src, dst, element, {anchor.x, anchor.y}, 1, cv::BORDER_REPLICATE);
    else
      cv::erode(src, dst, element, {anchor.x, anchor.y}, 1, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(dst.data);
  }
  MorphStateFree(morph);
}

// These wrappers give Morph the two-argument signature that Register expects.
void Dilate(benchmark::State &state, bool ours) { Morph(state, ours, true); }
void Erode(benchmark::State &state, bool ours) { Morph(state, ours, false); }

// OpenCV's peer of the fixed 2 x 2 mix is a translation by warpAffine.
void ShiftC1(benchmark::State &state, bool ours) {
  // The source is one pixel larger each way. With this matrix, warpAffine reads dst(x, y) from
  // src(x + 0.3, y + 0.7), so the last output pixel reads source rows and columns 511 and 512.
  cv::Mat src(kSide + 1, kSide + 1, CV_8U);
  // The source is filled with the same seed that Random uses, because Random gives only
  // kSide-square images.
  cv::RNG(1).fill(src, cv::RNG::UNIFORM, 0, 255);
  cv::Mat dst(kSide, kSide, CV_8U);
  const cv::Matx23d shift(1, 0, -0.3, 0, 1, -0.7);
  for (auto _ : state) {
    if (ours)
      ShiftSubpixel_8u_C1(src.data, Step(src), dst.data, Step(dst), {kSide, kSide}, 0.3f, 0.7f);
    else
      cv::warpAffine(src, dst, shift, dst.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(dst.data);
  }
}

void BgrToLab(benchmark::State &state, bool ours) {
  const cv::Mat src = Random(CV_8UC3);
  cv::Mat dst(kSide, kSide, CV_8UC3);
  for (auto _ : state) {
    if (ours)
      BGRToLab_8u_C3(src.data, Step(src), dst.data, Step(dst), {kSide, kSide});
    else
      cv::cvtColor(src, dst, cv::COLOR_LBGR2Lab);
    benchmark::DoNotOptimize(dst.data);
  }
}

void LabToBgr(benchmark::State &state, bool ours) {
  const cv::Mat src = Random(CV_8UC3);
  cv::Mat dst(kSide, kSide, CV_8UC3);
  for (auto _ : state) {
    if (ours)
      LabToBGR_8u_C3(src.data, Step(src), dst.data, Step(dst), {kSide, kSide});
    else
      cv::cvtColor(src, dst, cv::COLOR_Lab2LBGR);
    benchmark::DoNotOptimize(dst.data);
  }
}

}  // namespace

int main(int argc, char **argv) {
  // With setNumThreads(0), OpenCV runs its functions on the calling thread.
  cv::setNumThreads(0);
  Register("remap_8u_C4_linear", RemapLinearC4);
  Register("gaussian_32f_sigma2", GaussianSigma2);
  // The arguments 0 and 1 select the rectangle and the disc in Morph.
  Register("dilate_8u_C3_rect5_disc4", Dilate, {0, 1});
  Register("erode_8u_C3_rect5_disc4", Erode, {0, 1});
  Register("shift_subpixel_8u_C1", ShiftC1);
  Register("bgr_to_lab_8u_C3", BgrToLab);
  Register("lab_to_bgr_8u_C3", LabToBgr);
  // RunSideBySide parses the options, runs every registered case and prints the ours / OpenCV
  // ratios.
  return bench_primitives::RunSideBySide(argc, argv);
}
