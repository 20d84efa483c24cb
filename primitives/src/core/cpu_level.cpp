// The dispatch words. Every level runs the same generic build, so these
// words change no result; they are kept atomic so that reading them from
// several threads while InitCpuLevel runs is well defined.
#include <atomic>

#include "primitives/core.h"

namespace {

std::atomic<int32_t> cpuLevel{0};
std::atomic<int32_t> cpuLevelFlag{0};

struct LevelEntry {
  int32_t level;
  int32_t flag;
};

// The level a processor type code selects; false for a code the table
// does not hold.
bool LevelFor(int32_t code, LevelEntry &out) {
  switch (code) {
    case -1:
    case 0:
    case 96:
      out = {0, 0};
      return true;
    case 32:
      out = {1, 0};
      return true;
    case 33:
    case 34:
    case 67:
      out = {2, 0};
      return true;
    case 36:
      out = {2, 1};
      return true;
    case 35:
    case 37:
    case 38:
    case 68:
    case 69:
      out = {3, 0};
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" {

int32_t GetCpuLevel(void) { return cpuLevel.load(std::memory_order_relaxed); }

int32_t GetCpuLevelFlag(void) { return cpuLevelFlag.load(std::memory_order_relaxed); }

int32_t InitCpuLevel(int32_t processorType) {
  LevelEntry entry{};
  if (!LevelFor(processorType, entry)) return PRIM_CPU_UNSUPPORTED;
  cpuLevel.store(entry.level, std::memory_order_relaxed);
  cpuLevelFlag.store(entry.flag, std::memory_order_relaxed);
  return PRIM_OK;
}

}  // extern "C"
