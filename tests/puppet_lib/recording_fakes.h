// Link-time fakes of the face detector, the Sculptlib model calls and the
// pose fit that the model builder makes. Each call is written to a log, and
// each answers what the test set up. The image calls stay real.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "visagekit/visagekit.h"

namespace puppet_fake {

struct TFakeFace {
  int32_t width;              // the detector's width of the face
  TPointi leftEye, rightEye;  // the points its feature location gives
};

struct TFakeWorld {
  // Detection.
  int32_t detectResult = VSK_OK;
  int32_t reportedCount = -1;  // the count the detector claims; -1: faces.size()
  std::vector<TFakeFace> faces;
  int32_t featuresResult = VSK_OK;
  // Model calls: the result each call gives on its n-th use (1-based), 0
  // otherwise; keyed by call name.
  std::map<std::string, std::map<int, int32_t>> failOn;
  std::map<std::string, int> uses;
  // Models alive, and the last handle issued.
  std::set<int32_t> liveModels;
  int32_t nextModel = 7;
  // What VSK_GetModel2DProjection answers (centre-relative).
  std::array<TPointi, 66> projection{};
  // The points and photo the second fit received.
  std::vector<TPointi> lastFitPoints;
  int32_t lastFitPhotoWidth = 0;
  std::vector<TPointi> lastPoseTarget;
  // Every call in order, with its telling arguments.
  std::vector<std::string> log;
};

// The world the fakes act on; Reset() starts a test afresh.
TFakeWorld &World();
void Reset();

}  // namespace puppet_fake
