/*
 * Reads muscles.xml with the independent reader and with the engine's loader, and keeps both only
 * when they agree on record count and names, then applies weights through the engine. Each Load
 * first releases what an earlier one held, and Release also runs on destruction.
 */
#include "engine_definitions.h"

#include <cstring>

#include "library_state.h"
#include "puppet_lib/puppet_lib.h"

namespace datatest {

bool LoadedDefinitions::Load(const std::string &dataFolder) {
  Release();
  const std::string xml = dataFolder + "muscles/muscles.xml";
  const auto read = ReadMuscles(xml);
  if (!read) return false;
  // The loader finds the files a record names below the avatar library's
  // data folder; only that part of the library's start-up is needed here
  // (VSK_InitAvatars would also restart the head-model library's rendering).
  puppet::LibraryForInit().DataPath = dataFolder + "Sculpt_res/";
  if (VSK_LoadExpressionDefinition(xml.c_str(), &engineRecords_, &engineCount_) != PUPPET_OK) {
    // Reset so Release and the destructor never pass a failed load's outputs to
    // VSK_FreeExpressionDefinition.
    engineRecords_ = nullptr;
    engineCount_ = 0;
    return false;
  }
  records_ = *read;
  bool same = records_.size() == static_cast<size_t>(engineCount_);
  const auto *engine = static_cast<const ::MuscleDefinition *>(engineRecords_);
  // Engine names are fixed arrays of MUSCLE_NAME_SIZE chars; strnlen bounds the read when a name
  // fills the array with no terminator.
  for (size_t i = 0; same && i < records_.size(); ++i)
    same =
        records_[i].name == std::string(engine[i].name, strnlen(engine[i].name, MUSCLE_NAME_SIZE));
  // A mismatch drops both sets, so a false return leaves nothing held.
  if (!same) Release();
  return same;
}

LoadedDefinitions::~LoadedDefinitions() { Release(); }

void LoadedDefinitions::Release() {
  if (engineRecords_ != nullptr) VSK_FreeExpressionDefinition(engineRecords_, engineCount_);
  engineRecords_ = nullptr;
  engineCount_ = 0;
  records_.clear();
}

int LoadedDefinitions::Find(const std::string &name) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].name == name) return int(i);
  }
  return -1;
}

void LoadedDefinitions::ApplyOne(TModelHandle model, const std::string &name, float amount) const {
  std::vector<float> amounts(records_.size(), 0.0f);
  // An unknown name gives -1, which converts to a huge index, so at() throws std::out_of_range.
  amounts.at(Find(name)) = amount;
  Apply(model, amounts);
}

void LoadedDefinitions::Apply(TModelHandle model, const std::vector<float> &amounts) const {
  VSK_SetAvatarExpression(model, engineRecords_, engineCount_, amounts.data(),
                          static_cast<int32_t>(amounts.size()), 1.0f, 0.0f);
}

}  // namespace datatest
