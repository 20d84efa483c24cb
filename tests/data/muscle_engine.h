// The definitions of muscles.xml with their deformation models and head
// fields loaded through the head-model library, and applied to a model as
// the avatar library's muscle engine applies a set of amounts (morphs, then
// three passes of the linear muscles damped around the "Nose stop"; no
// wrinkles). For the tests of the data folder's definitions.
#pragma once

#include <string>
#include <vector>

#include "muscles_reader.h"
#include "sculptlib/sculptlib.h"

namespace datatest {

class LoadedDefinitions {
 public:
  // Reads dataFolder + "muscles/muscles.xml" and what it names; false (with
  // nothing held) when a file is missing or cannot be loaded.
  bool Load(const std::string& dataFolder);
  ~LoadedDefinitions();

  const std::vector<MuscleDefinition>& All() const { return defs_; }
  // Index of the record named `name`, -1 when none is.
  int Find(const std::string& name) const;

  // Applies amounts[i] to record i (a total amount of 1) to the model's face
  // and the regions the deformation models move.
  void Apply(TModelHandle model, const std::vector<float>& amounts) const;
  // One definition at `amount`, every other at 0.
  void ApplyOne(TModelHandle model, const std::string& name, float amount) const;

 private:
  void Release();

  std::vector<MuscleDefinition> defs_;
  std::vector<TModelHandle> positive_, negative_;  // -1 where no file is named
  std::vector<std::vector<float>> fields_;         // 10,000 weights, or empty
};

}  // namespace datatest
