// masquer-fit-demo [photo [data folder [output folder]]]
//
// Fits the generic head to the first face of the photo (feature points from
// visagekit), then renders it at 512 x 512 frontal, turned left and right by
// 30 degrees and tilted up by 15, first with its own mouth (fit-frontal.png,
// fit-left.png, fit-right.png, fit-up.png), then with the mouth opened by a
// morph (fit-open-*.png, tilted up by 25). Writes the overview of the opened
// renderings over grey, fit-overview.png, and the strip of all eight over
// blue, fit-over-blue.png, where any background showing through the face
// stands out. Defaults: samples/astronaut.png, the generated data folder,
// out/.
// Exit code 0 on success, 1 when a step fails, 2 on a wrong command line;
// "--help" prints the usage to standard output.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "open_mouth.h"
#include "sculptlib/sculptlib.h"
#include "strip.h"

namespace {

constexpr int32_t kRenderSize = 512;

constexpr const char *kUsage =
    "usage: masquer-fit-demo [photo [data folder/ [output folder]]]\n"
    "Fits the head to the photo's first face and renders it turned and with the\n"
    "mouth open (defaults: samples/astronaut.png, the generated data, out/).\n";

int Fail(const char *what, int32_t status) {
  std::fprintf(stderr, "masquer-fit-demo: %s failed with status %d\n", what, status);
  return 1;
}

struct View {
  const char *file;
  float angles[3];  // degrees about the model's x, y and z axes
  bool open;        // with the opening morph, which stays on once applied
};

constexpr View kViews[] = {
    {"fit-frontal.png", {0, 0, 0}, false},     {"fit-left.png", {0, -30, 0}, false},
    {"fit-right.png", {0, 30, 0}, false},      {"fit-up.png", {-15, 0, 0}, false},
    {"fit-open-frontal.png", {0, 0, 0}, true}, {"fit-open-left.png", {0, -30, 0}, true},
    {"fit-open-right.png", {0, 30, 0}, true},  {"fit-open-up.png", {-25, 0, 0}, true}};

constexpr std::array<uint8_t, 3> kGrey{96, 96, 96}, kBlue{38, 118, 204};

int SaveOverview(const std::vector<VSK_IMAGEHANDLE> &renderings, demo::Window window, double scale,
                 const std::array<uint8_t, 3> &background, const std::filesystem::path &path) {
  const int32_t status =
      demo::SaveStrip(renderings, window, scale, background, path.string().c_str());
  if (status != VSK_OK) return Fail("overview", status);
  std::printf("wrote %s\n", path.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" && argc == 2) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 4 || (!first.empty() && first[0] == '-')) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string photoPath = argc > 1 ? argv[1] : MASQUER_SOURCE_DIR "/samples/astronaut.png";
  const std::string dataFolder = argc > 2 ? argv[2] : MASQUER_DATA_DIR "/Sculpt_res/";
  const std::filesystem::path outFolder = argc > 3 ? argv[3] : "out";
  std::error_code made;
  std::filesystem::create_directories(outFolder, made);
  if (made) {
    std::fprintf(stderr, "masquer-fit-demo: cannot make the output folder %s: %s\n",
                 outFolder.c_str(), made.message().c_str());
    return 1;
  }

  int32_t status = VSK_Initialize("");
  if (status != VSK_OK) return Fail("visagekit start-up", status);
  VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
  if ((status = VSK_LoadImageFromFile(&photo, photoPath.c_str())) != VSK_OK)
    return Fail(photoPath.c_str(), status);
  TDetectedFace faces[20];
  int32_t count = 0;
  TPointi points[VSK_FEATURE_POINT_COUNT];
  if ((status = VSK_DetectMultipleFaces(photo, &count, faces, sizeof faces)) != VSK_OK)
    return Fail("face detection", status);
  if ((status = VSK_DetectFacialFeaturesInRegion(photo, &faces[0], points)) != VSK_OK)
    return Fail("feature points", status);

  if ((status = VSK_InitSculpt(dataFolder.c_str())) != SCULPT_OK)
    return Fail(dataFolder.c_str(), status);
  VSK_BeginRendering(kRenderSize, kRenderSize);
  TModelHandle model = -1, morph = -1;
  VSK_InitModel(&model, 0);
  float scale = 0;
  if ((status = VSK_CreateModelFromPhotoEx(model, photo, points, 0, &scale, false, false)) !=
      SCULPT_OK)
    return Fail("fitting", status);
  std::printf("fitted %s: %.4f model units per photo pixel\n", photoPath.c_str(), scale);

  VSK_IMAGEHANDLE frame = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&frame);
  const auto render = [&](const char *file) {
    const std::string path = (outFolder / file).string();
    int32_t s = VSK_RenderModelToImage(model, frame);
    if (s == SCULPT_OK) s = VSK_SaveImageToFile(frame, path.c_str());
    if (s == SCULPT_OK) std::printf("wrote %s\n", path.c_str());
    return s;
  };
  std::vector<VSK_IMAGEHANDLE> renderings;
  for (const View &v : kViews) {
    if (v.open && morph < 0) {
      if ((status = demo::MakeOpenMouthMorph(model, &morph)) != SCULPT_OK)
        return Fail("morph", status);
      VSK_ApplyMorph(model, morph, 1.0f);
    }
    VSK_RotateModel(model, v.angles[0], v.angles[1], v.angles[2]);
    if ((status = render(v.file)) != SCULPT_OK) return Fail("rendering", status);
    VSK_IMAGEHANDLE copy = VSK_NO_IMAGE;
    VSK_CreateEmptyImage(&copy);
    VSK_CopyImage(frame, copy);
    renderings.push_back(copy);
  }
  std::vector<VSK_IMAGEHANDLE> opened;
  for (size_t k = 0; k < renderings.size(); ++k) {
    if (kViews[k].open) opened.push_back(renderings[k]);
  }
  // The grey overview shows whole renderings at half size, the blue strip
  // the face at full size.
  const demo::Window whole{0, 0, kRenderSize, kRenderSize}, face{136, 112, 240, 296};
  if (SaveOverview(opened, whole, 0.5, kGrey, outFolder / "fit-overview.png") != 0 ||
      SaveOverview(renderings, face, 1.0, kBlue, outFolder / "fit-over-blue.png") != 0)
    return 1;

  for (VSK_IMAGEHANDLE image : renderings) VSK_FreeImage(image);
  VSK_FreeImage(frame);
  VSK_FreeImage(photo);
  VSK_FreeModel(morph);
  VSK_FreeModel(model);
  VSK_Finalize();
  return 0;
}
