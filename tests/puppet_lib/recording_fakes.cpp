/*
 * Implements the recording fakes over one shared TFakeWorld, and every fake appends a line to its
 * log. Detection fills faces from world.faces and tags each face with its index in x, so the
 * feature fake can find that face's eye points again. The init, teeth, fit, pose, render and
 * project fakes take their result from Answer, which counts uses per call name and looks them up
 * in failOn. Tests call Reset, set up the world, then read log, liveModels and the recorded fit
 * and pose arguments.
 */
#include "recording_fakes.h"

#include <algorithm>
#include <cstring>

#include "sculptlib/sculptlib.h"
#include "vnr_lib/vnr_lib.h"

namespace puppet_fake {

// A function-local static, so the world is built on first use and shared by every fake and test in
// the process.
TFakeWorld &World() {
  static TFakeWorld world;
  return world;
}

// Replaces the whole world with a default one: log, use counts and failure table are emptied, no
// model is live and nextModel is back to 7.
void Reset() { World() = TFakeWorld(); }

namespace {

// The result set up for this use of `call`, counting the use.
int32_t Answer(const std::string &call) {
  // The use is counted before the lookup, so the first call of a name is use 1. For example,
  // failOn["fit"] = {{2, -5}} makes the second fit return -5 and the first and third return 0; a
  // name without an entry always answers 0.
  TFakeWorld &w = World();
  const int use = ++w.uses[call];
  const auto failures = w.failOn.find(call);
  if (failures == w.failOn.end()) return 0;
  const auto result = failures->second.find(use);
  return result == failures->second.end() ? 0 : result->second;
}

std::string Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

}  // namespace puppet_fake

using namespace puppet_fake;

extern "C" {

int32_t VSK_DetectMultipleFaces(VSK_IMAGEHANDLE, int32_t *count, TDetectedFace *faces,
                                int32_t bufferBytes) {
  TFakeWorld &w = World();
  w.log.push_back("detect");
  // Only as many faces as the caller's byte buffer holds are written. For example, room for 2 with
  // 3 set up writes 2, though the count below still reports 3.
  const size_t room = static_cast<size_t>(bufferBytes) / sizeof(TDetectedFace);
  const size_t n = std::min(room, w.faces.size());
  for (size_t i = 0; i < n; ++i) {
    // The face's index goes in x, where the feature fake reads it back to pick that face's set-up
    // eyes; width comes from the set-up face.
    faces[i] = TDetectedFace{static_cast<int32_t>(i), 0, w.faces[i].width, 10, 1.0f, 0};
  }
  *count = w.reportedCount >= 0 ? w.reportedCount : static_cast<int32_t>(w.faces.size());
  return w.detectResult;
}

int32_t VSK_DetectFacialFeaturesInRegion(VSK_IMAGEHANDLE, const TDetectedFace *face,
                                         TPointi points[66]) {
  TFakeWorld &w = World();
  w.log.push_back("features " + std::to_string(face->x));
  // A set-up failure returns before any point is written.
  if (w.featuresResult != VSK_OK) return w.featuresResult;
  // Filler points carry 1000 plus the face index in x, so a test can tell which face's points
  // reached a later call; only points 0 and 1 get the set-up eyes.
  for (int i = 0; i < 66; ++i) points[i] = TPointi{1000 + face->x, i};
  points[0] = w.faces[static_cast<size_t>(face->x)].leftEye;
  points[1] = w.faces[static_cast<size_t>(face->x)].rightEye;
  return VSK_OK;
}

int32_t VSK_InitModel(TModelHandle *out, int32_t noMask) {
  TFakeWorld &w = World();
  w.log.push_back("init " + std::to_string(noMask));
  // A failing init issues no handle and leaves nextModel and liveModels unchanged.
  if (const int32_t r = Answer("init"); r != 0) return r;
  *out = w.nextModel++;
  w.liveModels.insert(*out);
  return 0;
}

int32_t VSK_FreeModel(TModelHandle model) {
  TFakeWorld &w = World();
  w.log.push_back("free " + std::to_string(model));
  // An unknown or already freed handle gives SCULPT_ERR_BAD_HANDLE, so a double free shows in the
  // result as well as in the log.
  return w.liveModels.erase(model) ? 0 : SCULPT_ERR_BAD_HANDLE;
}

int32_t VSK_ChooseTeethTextures(TModelHandle model, bool fromPhoto) {
  World().log.push_back("teeth " + std::to_string(model) + " " + Flag(fromPhoto));
  return Answer("teeth");
}

int32_t VSK_CreateModelFromPhotoEx(TModelHandle model, VSK_IMAGEHANDLE photo, const TPointi *points,
                                   int32_t pointSet, float *, bool noSmile, bool noOpenMouth) {
  TFakeWorld &w = World();
  w.log.push_back("fit " + std::to_string(model) + " set " + std::to_string(pointSet) +
                  " noSmile " + Flag(noSmile) + " noOpen " + Flag(noOpenMouth));
  // The caller's points are read as 66 entries whatever pointSet is.
  w.lastFitPoints.assign(points, points + 66);
  // The width comes from the real image library and lets a test tell which photo was fitted.
  VSK_GetImageWidth(photo, &w.lastFitPhotoWidth);
  return Answer("fit");
}

int32_t FP_FindFacePosition(int32_t model, const TPointi *, const TPointi *target, float *, float *,
                            float *, float *, float *, float *, float *, float *, float *, float,
                            bool fewPoints, bool mirror) {
  TFakeWorld &w = World();
  w.log.push_back("pose " + std::to_string(model) + " few " + Flag(fewPoints) + " mirror " +
                  Flag(mirror));
  w.lastPoseTarget.assign(target, target + 66);
  return Answer("pose");
}

int32_t VSK_RenderModelToImage(TModelHandle model, VSK_IMAGEHANDLE dst) {
  World().log.push_back("render " + std::to_string(model));
  if (const int32_t r = Answer("render"); r != 0) return r;
  // A 16 x 16 rendering, opaque grey.
  const std::vector<uint8_t> pixels(16 * 16 * 4, 128);
  VSK_IMAGEHANDLE made = VSK_NO_IMAGE;
  // A stride of 64 is 16 pixels of 4 bytes.
  VSK_LoadImageFromBuffer(&made, pixels.data(), 16, 16, 64, VSK_MODE_RGBA32);
  VSK_CopyImage(made, dst);
  VSK_FreeImage(made);
  return 0;
}

int32_t VSK_GetModel2DProjection(TModelHandle model, TPointi *out) {
  World().log.push_back("project " + std::to_string(model));
  // The projection is written out before Answer runs, so even a call set up to fail fills out.
  std::copy(World().projection.begin(), World().projection.end(), out);
  return Answer("project");
}

}  // extern "C"
