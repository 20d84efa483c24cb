// The definitions of muscles.xml as the product runs them: loaded by
// puppet_lib's own loader (deformation models, head fields, furrow images)
// and applied by its own muscle engine, VSK_SetAvatarExpression, at a total
// amount of 1 and no furrows. The records are also read by the independent
// reader of muscles.xml (muscles_reader.h), whose view of every record the
// tests check the files against. For the tests of the data folder's
// definitions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "muscles_reader.h"
#include "sculptlib/sculptlib.h"

namespace datatest {

class LoadedDefinitions {
 public:
  LoadedDefinitions() = default;
  LoadedDefinitions(const LoadedDefinitions &) = delete;
  LoadedDefinitions &operator=(const LoadedDefinitions &) = delete;
  ~LoadedDefinitions();

  // Reads dataFolder + "muscles/muscles.xml" with both readers and loads
  // what it names; false (with nothing held) when either fails or the two
  // disagree on the records' count or names.
  bool Load(const std::string &dataFolder);

  // The records as the independent reader sees them, in file order (the
  // engine's order too).
  const std::vector<MuscleDefinition> &All() const { return records_; }
  // Index of the record named `name`, -1 when none is.
  int Find(const std::string &name) const;

  // Applies amounts[i] to record i (a total amount of 1) to the model.
  void Apply(TModelHandle model, const std::vector<float> &amounts) const;
  // One definition at `amount`, every other at 0.
  void ApplyOne(TModelHandle model, const std::string &name, float amount) const;

 private:
  void Release();

  std::vector<MuscleDefinition> records_;
  void *engineRecords_ = nullptr;  // puppet_lib's array
  int32_t engineCount_ = 0;
};

}  // namespace datatest
