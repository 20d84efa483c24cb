// visagekit-demo PHOTO OUT.png
//
// Loads PHOTO through visagekit, finds its faces and their 66 feature points
// and writes OUT.png: the photo (enlarged so that the largest face is about
// 400 pixels wide, at most 4 times) with each face's box, its points and
// their numbers. Exit status 0 when at least one face was drawn, 1 when the
// photo has no face, 2 on any other failure or a wrong command line;
// "--help" prints the usage to standard output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "canvas.h"
#include "digit_font.h"
#include "visagekit/visagekit.h"

namespace {

constexpr demo::Colour kBox{0, 200, 255};
constexpr demo::Colour kPoint{255, 40, 40};
constexpr demo::Colour kNumber{255, 230, 0};
constexpr demo::Colour kOutline{0, 0, 0};

constexpr const char *kUsage =
    "usage: visagekit-demo PHOTO OUT.png\n"
    "Draws the photo's faces and their 66 numbered feature points into OUT.png.\n";

int Fail(const char *what, int32_t status) {
  std::fprintf(stderr, "visagekit-demo: %s failed (visagekit status %d)\n", what, status);
  return 2;
}

// The photo's pixels enlarged by `scale` (an integer, so marks stay sharp).
int32_t LoadCanvas(VSK_IMAGEHANDLE photo, double scale, demo::Canvas &canvas) {
  VSK_IMAGEHANDLE big = VSK_NO_IMAGE;
  int32_t status = VSK_CreateEmptyImage(&big);
  if (status == VSK_OK) status = VSK_ResizeImage(photo, scale, big);
  if (status == VSK_OK) status = VSK_GetImageWidth(big, &canvas.width);
  if (status == VSK_OK) status = VSK_GetImageHeight(big, &canvas.height);
  int32_t bytes = 0;
  if (status == VSK_OK) status = VSK_GetImageBufferSize(big, &bytes, VSK_MODE_RGB24);
  if (status == VSK_OK) {
    canvas.rgb.resize(bytes);
    status = VSK_SaveImageToBuffer(big, canvas.rgb.data(), VSK_MODE_RGB24);
  }
  VSK_FreeImage(big);
  return status;
}

int32_t SaveCanvas(const demo::Canvas &canvas, const char *path) {
  VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
  int32_t status = VSK_LoadImageFromBuffer(&out, canvas.rgb.data(), canvas.width, canvas.height,
                                           canvas.width * 3, VSK_MODE_RGB24);
  if (status == VSK_OK) status = VSK_SaveImageToFile(out, path);
  VSK_FreeImage(out);
  return status;
}

void DrawFace(demo::Canvas &canvas, const TDetectedFace &face, const TPointi *points,
              int32_t scale) {
  canvas.Frame(face.x * scale, face.y * scale, face.width * scale, face.height * scale, scale,
               kBox);
  const int32_t font = std::max(1, scale / 2);
  for (int i = 0; i < VSK_FEATURE_POINT_COUNT; ++i) {
    const int32_t x = points[i].x * scale, y = points[i].y * scale;
    canvas.Square(x, y, std::max(1, scale / 2), kPoint);
    demo::DrawNumber(canvas, x + scale + 1, y - 2 * font, i, font, kNumber, kOutline);
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  int32_t status = VSK_Initialize("");
  if (status != VSK_OK) return Fail("initialisation", status);
  VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
  if ((status = VSK_LoadImageFromFile(&photo, argv[1])) != VSK_OK) return Fail(argv[1], status);

  TDetectedFace faces[20];
  int32_t count = 0;
  status = VSK_DetectMultipleFaces(photo, &count, faces, sizeof faces);
  if (status == VSK_ERR_NO_FACE) {
    std::printf("%s: no face found\n", argv[1]);
    return 1;
  }
  if (status != VSK_OK) return Fail("face detection", status);

  const int32_t scale = std::clamp(static_cast<int32_t>(std::lround(400.0 / faces[0].width)), 1, 4);
  demo::Canvas canvas;
  if ((status = LoadCanvas(photo, scale, canvas)) != VSK_OK) return Fail("enlarging", status);
  for (int f = 0; f < count; ++f) {
    TPointi points[VSK_FEATURE_POINT_COUNT];
    if ((status = VSK_DetectFacialFeaturesInRegion(photo, &faces[f], points)) != VSK_OK)
      return Fail("feature points", status);
    std::printf("face %d: box (%d, %d) %d x %d, score %.2f; eye centres (%d, %d) and (%d, %d)\n", f,
                faces[f].x, faces[f].y, faces[f].width, faces[f].height, faces[f].confidence,
                points[VSK_FP_LEFT_EYE_CENTRE].x, points[VSK_FP_LEFT_EYE_CENTRE].y,
                points[VSK_FP_RIGHT_EYE_CENTRE].x, points[VSK_FP_RIGHT_EYE_CENTRE].y);
    DrawFace(canvas, faces[f], points, scale);
  }
  if ((status = SaveCanvas(canvas, argv[2])) != VSK_OK) return Fail(argv[2], status);
  std::printf("%d face(s) with their 66 points drawn into %s\n", count, argv[2]);
  VSK_FreeImage(photo);
  VSK_Finalize();
  return 0;
}
