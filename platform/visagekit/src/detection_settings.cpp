/*
 * Keeps the initialized flag atomic and the detection settings behind a mutex, so a reader always
 * gets a whole copy, never one half written by StoreSettings.
 */
#include "detection_settings.h"

#include <atomic>
#include <mutex>

namespace vsk {
namespace {

std::atomic<bool> initializedFlag{false};
std::mutex settingsLock;
DetectionSettings settings;

}  // namespace

void SetInitialized(bool initialized) { initializedFlag = initialized; }
bool Initialized() { return initializedFlag; }

DetectionSettings CurrentSettings() {
  std::lock_guard<std::mutex> guard(settingsLock);
  return settings;
}

void StoreSettings(const DetectionSettings &s) {
  std::lock_guard<std::mutex> guard(settingsLock);
  settings = s;
}

// Example: threshold 8 gives 0.3.
double ScoreOffset(int32_t threshold) { return (threshold - 5) / 10.0; }

}  // namespace vsk
