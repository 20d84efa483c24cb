/*
 * Keeps the muscle sliders and their cached values in step. MirrorMuscleSlider turns a slider's
 * change into a delta against its cache and applies that delta to the partner it finds by name.
 * ResetMuscleSliders zeroes the sliders and the cache together.
 */
#include "muscle_sliders.h"

#include "param_indices.h"
#include "plugin_state.h"

namespace masquer {
namespace {

// Parameter index 26 maps to slot 0 and 84 to slot 58, so only indices 26 to 84 fit.
double &CacheSlot(int32_t index) {
  return State().muscleSliders.MuscleSliderCache[index - kParamFirstMuscle];
}

// The first muscle slider named `name`, or -1.
int32_t SliderIndexByName(const std::string &name) {
  for (const MuscleSlider &s : kMuscleSliders)
    if (name == s.name) return s.index;
  return -1;
}

const char *SliderName(int32_t index) {
  for (const MuscleSlider &s : kMuscleSliders)
    if (s.index == index) return s.name;
  return "";
}

}  // namespace

std::string MirroredSliderName(const std::string &name) {
  std::string mirrored = name;
  const size_t n = mirrored.size();
  bool changed = false;
  if (n > 0 && (mirrored[n - 1] == 'L' || mirrored[n - 1] == 'R')) {
    const char from = mirrored[n - 1];
    const char to = from == 'L' ? 'R' : 'L';
    mirrored[n - 1] = to;
    if (n > 1 && mirrored[n - 2] == from) mirrored[n - 2] = to;
    changed = true;
  }
  // Checked on the name as changed above, as the partners are named.
  if (mirrored == "Gaze LR Left") return "Gaze LR Right";
  if (mirrored == "Gaze LR Right") return "Gaze LR Left";
  // A name ending in neither letter, such as "Procerus", stays unchanged and yields "", which
  // means no partner.
  return changed ? mirrored : std::string();
}

void MirrorMuscleSlider(PF_ParamDef *params[], int32_t index) {
  const double value = params[index]->u.fs_d.value;
  // Example: with a cache of 10 and a new value of 30, delta is 20, so a partner at 5 goes to 25.
  const double delta = value - CacheSlot(index);
  if (params[kParamContractRightLeft]->u.bd.value) {
    const std::string partnerName = MirroredSliderName(SliderName(index));
    const int32_t partner = partnerName.empty() ? -1 : SliderIndexByName(partnerName);
    if (partner >= 0) {
      params[partner]->u.fs_d.value += delta;
      params[partner]->change_flags |= PF_ChangeFlag_CHANGED_VALUE;
      // Moving the partner's cache by the same delta keeps the partner's value minus cache
      // unchanged, so handling the partner's flagged change afterwards does not mirror this move
      // back.
      CacheSlot(partner) += delta;
    }
  }
  CacheSlot(index) = value;
}

void ResetMuscleSliders(PF_ParamDef *params[]) {
  for (const MuscleSlider &s : kMuscleSliders) {
    params[s.index]->u.fs_d.value = 0;
    params[s.index]->change_flags |= PF_ChangeFlag_CHANGED_VALUE;
    CacheSlot(s.index) = 0;
  }
}

}  // namespace masquer
