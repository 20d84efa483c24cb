// Per-frame work of the render road on 640 x 480 layers: colour correction,
// sub-pixel translation, four furrow masks and the table conversion, each
// alone, and the four exports together (BM_ColourRoad, the sum to read).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "lab_tables.h"
#include "vnr_lib/vnr_lib.h"

namespace {

constexpr int kW = 640, kH = 480;

// The generated Lab tables when the data folder is built, else an identity
// pair: the cost per pixel is the same random read either way.
void LoadTables() {
  if (VNR_InitRGBLab_buf(MASQUER_DATA_DIR "/Sculpt_res/") == 0) return;
  auto identity = [] {
    std::unique_ptr<uint8_t[]> t(new uint8_t[vnr::kLabTableBytes]);
    for (uint32_t i = 0; i < (1u << 24); ++i) {
      t[3 * size_t{i}] = i & 255;
      t[3 * size_t{i} + 1] = (i >> 8) & 255;
      t[3 * size_t{i} + 2] = i >> 16;
    }
    return t;
  };
  vnr::InstallLabTables(identity(), identity());
}

// A skin-like 32-bit layer with some texture.
VSK_IMAGEHANDLE Layer(uint8_t base) {
  std::vector<uint8_t> px(4 * kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t *p = &px[4 * (y * kW + x)];
      p[0] = static_cast<uint8_t>(base + (x * 7 + y * 3) % 40);
      p[1] = static_cast<uint8_t>(base / 2 + (x + y) % 50);
      p[2] = static_cast<uint8_t>(base / 3 + (x * y) % 30);
      p[3] = static_cast<uint8_t>((x + y) % 256);
    }
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  VSK_LoadImageFromBuffer(&image, px.data(), kW, kH, 4 * kW, VSK_MODE_RGBA32);
  return image;
}

// A wrinkle mask as the render road meets it: neutral (128) except for a
// few bands of lightness and chroma change, about a sixth of the picture.
VSK_IMAGEHANDLE WrinkleMask(int phase) {
  std::vector<uint8_t> px(4 * kW * kH, 128);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if ((y + 3 * phase) % 24 >= 4) continue;
      uint8_t *p = &px[4 * (y * kW + x)];
      p[0] = static_cast<uint8_t>(phase % 2 ? 90 + x % 20 : 150 + x % 30);
      p[1] = static_cast<uint8_t>(120 + (x + phase) % 16);
      p[2] = static_cast<uint8_t>(125 + x % 8);
    }
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  VSK_LoadImageFromBuffer(&image, px.data(), kW, kH, 4 * kW, VSK_MODE_RGBA32);
  return image;
}

void BM_CorrectColors(benchmark::State &state) {
  LoadTables();
  const VSK_IMAGEHANDLE image = Layer(180);
  for (auto _ : state) benchmark::DoNotOptimize(VNR_CorrectColors(image, 170, 140, 135, 3, -2, 2));
  VSK_FreeImage(image);
}

void BM_TranslateImage(benchmark::State &state) {
  const VSK_IMAGEHANDLE image = Layer(120);
  for (auto _ : state) {
    VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
    benchmark::DoNotOptimize(VNR_TranslateImage(image, 0.37f, 0.61f, &out));
    VSK_FreeImage(out);
  }
  VSK_FreeImage(image);
}

void BM_PutFurrowMasks4(benchmark::State &state) {
  LoadTables();
  std::vector<VSK_IMAGEHANDLE> images = {Layer(150)};
  for (int i = 0; i < 4; ++i) images.push_back(WrinkleMask(i));
  const float weights[5] = {0, 0.8f, 0.5f, 0.3f, 1.0f};
  const VSK_IMAGEHANDLE out = Layer(0);
  for (auto _ : state) benchmark::DoNotOptimize(VNR_PutFurrowMasks(images.data(), weights, 5, out));
  for (VSK_IMAGEHANDLE h : images) VSK_FreeImage(h);
  VSK_FreeImage(out);
}

void BM_RgbToLabByTable(benchmark::State &state) {
  LoadTables();
  std::vector<uint8_t> px(3 * kW * kH);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vnr::RgbToLabByTable(px.data(), kW, kH));
    benchmark::ClobberMemory();
  }
}

void BM_RGBToLabI_buf(benchmark::State &state) {
  LoadTables();
  const VSK_IMAGEHANDLE image = Layer(90);
  for (auto _ : state) benchmark::DoNotOptimize(VNR_RGBToLabI_buf(image));
  VSK_FreeImage(image);
}

// The four exports of the render road's colour work back to back, on the
// images of the four cases above: the sum the road pays a frame.
void BM_ColourRoad(benchmark::State &state) {
  LoadTables();
  const VSK_IMAGEHANDLE corrected = Layer(180), moved = Layer(120), lab = Layer(90);
  std::vector<VSK_IMAGEHANDLE> images = {Layer(150)};
  for (int i = 0; i < 4; ++i) images.push_back(WrinkleMask(i));
  const float weights[5] = {0, 0.8f, 0.5f, 0.3f, 1.0f};
  const VSK_IMAGEHANDLE wrinkled = Layer(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(VNR_CorrectColors(corrected, 170, 140, 135, 3, -2, 2));
    VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
    benchmark::DoNotOptimize(VNR_TranslateImage(moved, 0.37f, 0.61f, &out));
    VSK_FreeImage(out);
    benchmark::DoNotOptimize(VNR_PutFurrowMasks(images.data(), weights, 5, wrinkled));
    benchmark::DoNotOptimize(VNR_RGBToLabI_buf(lab));
  }
  for (VSK_IMAGEHANDLE h : images) VSK_FreeImage(h);
  for (VSK_IMAGEHANDLE h : {corrected, moved, lab, wrinkled}) VSK_FreeImage(h);
}

}  // namespace

BENCHMARK(BM_CorrectColors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutFurrowMasks4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RgbToLabByTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RGBToLabI_buf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourRoad)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
