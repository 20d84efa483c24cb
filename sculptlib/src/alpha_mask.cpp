/*
 * Turns an image's alpha channel into a levelled grey face frame and moves the grid points onto
 * that frame. The loader reads the image with its alpha channel and a grid file, and checks that
 * the grid has an eye line and usable points. It then hands both to the adjuster. The adjuster
 * first replaces the image with the grey image of its alpha bytes. It then cuts a kAlphaFrameSize
 * square around the points with ExtractFrame, copies that frame back into the same handle and
 * writes out the points on the frame. The C exports wrap both paths in Guarded, so an exception
 * becomes an error status.
 */
#include "alpha_mask.h"

#include <algorithm>
#include <cmath>

#include "data_files.h"
#include "export_guard.h"
#include "face_frame.h"
#include "model.h"
#include "numeric.h"
#include "pixel_buffer.h"

namespace sculpt {

namespace {

// The mask is levelled on its eye line and warped by its points: the line
// must exist and every point be a usable pixel position.
bool MaskGridUsable(const std::vector<TPointf> &points) {
  return EyeLineExists(points) && std::all_of(points.begin(), points.end(), PointUsable);
}

// Replaces `alpha` by the grey image of its alpha bytes.
int32_t KeepAlphaChannel(VSK_IMAGEHANDLE alpha) {
  TPixelBuffer rgba;
  int32_t status = LoadRawImage(rgba, alpha, VSK_MODE_RGBA32);
  if (status != SCULPT_OK) return status;
  const size_t pixels = size_t(rgba.width) * size_t(rgba.height);
  std::vector<uint8_t> grey(pixels + 1, 0);
  // The alpha value is byte 3 of each four-byte RGBA32 pixel; for example, pixel 2's alpha sits at
  // byte 11.
  for (size_t i = 0; i < pixels; ++i) grey[i] = rgba.data[i * 4 + 3];
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  // An image with no pixels becomes an empty image instead of being loaded from a zero-size
  // buffer; for a grey image the row stride equals the width, at one byte per pixel.
  status = pixels == 0 ? VSK_CreateEmptyImage(&image)
                       : VSK_LoadImageFromBuffer(&image, grey.data(), rgba.width, rgba.height,
                                                 rgba.width, VSK_MODE_GREY8);
  // The result is copied into `alpha` so the caller's handle keeps its identity; the temporary
  // image is freed whether or not the copy succeeded.
  if (status == VSK_OK) status = VSK_CopyImage(image, alpha);
  VSK_FreeImage(image);
  return status;
}

int32_t AdjustAlphaChannelImage(VSK_IMAGEHANDLE alpha, const TPointf *points, int32_t count,
                                TPointi *outPoints) {
  // At least two points are required because the first two form the eye line that ExtractFrame
  // levels on.
  if (points == nullptr || outPoints == nullptr || count < 2) return SCULPT_ERR_ARGUMENT;
  TGrid grid;
  grid.points.assign(points, points + count);
  if (!MaskGridUsable(grid.points)) return SCULPT_ERR_ARGUMENT;
  // The alpha handle is made grey before extraction, so if ExtractFrame fails later the handle
  // still holds the grey image that it restores.
  int32_t status = KeepAlphaChannel(alpha);
  if (status != SCULPT_OK) return status;
  VSK_IMAGEHANDLE frame = VSK_NO_IMAGE;
  TGrid onFrame;
  status = ExtractFrame(alpha, grid, &frame, onFrame, kAlphaFrameSize, kAlphaFrameSize);
  if (status != SCULPT_OK) return status;
  // The frame replaces the contents of `alpha`, so the caller's handle now holds the
  // kAlphaFrameSize square.
  status = VSK_CopyImage(frame, alpha);
  VSK_FreeImage(frame);
  if (status != VSK_OK) return status;
  for (int32_t i = 0; i < count; ++i) {
    // Points come out in input order, each coordinate converted with TruncToInt.
    outPoints[i] = TPointi{TruncToInt(onFrame.points[i].x), TruncToInt(onFrame.points[i].y)};
  }
  return SCULPT_OK;
}

}  // namespace

int32_t LoadAlphaChannelImage(VSK_IMAGEHANDLE *outImage, std::vector<TPointi> &outPoints,
                              const std::string &imageFile, const std::string &gridFile,
                              int32_t maxPoints) {
  int32_t status = VSK_LoadImageFromFileWithAlpha(outImage, imageFile.c_str());
  if (status != VSK_OK) return status;
  std::vector<TPointf> points;
  // Any grid read failure, a count outside 2..maxPoints, or an unusable grid is reported as
  // SCULPT_ERR_ALPHA_GRID instead of the reader's own status.
  if (ReadGridFile(gridFile, 2, maxPoints, points) != SCULPT_OK || !MaskGridUsable(points))
    return SCULPT_ERR_ALPHA_GRID;
  // The vector is sized to one slot per grid point so the adjuster can write through its data
  // pointer.
  outPoints.resize(points.size());
  return AdjustAlphaChannelImage(*outImage, points.data(), static_cast<int32_t>(points.size()),
                                 outPoints.data());
}

}  // namespace sculpt

using namespace sculpt;

extern "C" {

SCULPT_API int32_t VSK_AdjustAlphaChannelImage(VSK_IMAGEHANDLE alpha, const TPointf *points,
                                               int32_t count, TPointi *outPoints) {
  return Guarded([&] { return AdjustAlphaChannelImage(alpha, points, count, outPoints); });
}

SCULPT_API int32_t VSK_LoadAlphaChannelImage(VSK_IMAGEHANDLE *outImage, TPointi *outPoints,
                                             const char *imageFile, const char *gridFile) {
  return Guarded([&] {
    if (outImage == nullptr || outPoints == nullptr || imageFile == nullptr ||
        gridFile == nullptr) {
      return SCULPT_ERR_ARGUMENT;
    }
    std::vector<TPointi> points;
    // kFeaturePointCount caps the grid, so the caller's outPoints needs room for that many points;
    // only as many points as the grid held are copied, and only on success.
    const int32_t status =
        LoadAlphaChannelImage(outImage, points, imageFile, gridFile, kFeaturePointCount);
    if (status == SCULPT_OK) std::copy(points.begin(), points.end(), outPoints);
    return status;
  });
}

}  // extern "C"
