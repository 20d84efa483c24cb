// Library state outside the image table: whether VSK_Initialize ran, and the
// detection settings.
#pragma once

#include <cstdint>

namespace vsk {

struct DetectionSettings {
  bool findAll = true;
  bool refine = true;
  int32_t maxSide = 0;    // 0: detect at the image's own size
  int32_t threshold = 5;  // 0..10
};

void SetInitialized(bool initialized);
bool Initialized();

DetectionSettings CurrentSettings();
void StoreSettings(const DetectionSettings &settings);

// The detector's score offset for a threshold: (threshold - 5) / 10, so 5 is
// the detector's own boundary and every step moves it by 0.1.
double ScoreOffset(int32_t threshold);

}  // namespace vsk
