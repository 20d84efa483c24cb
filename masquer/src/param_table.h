// The effect's 230 parameters as data: name, disk id, type, flags, UI
// flags and the values of each type. Params Setup declares them from this
// table; tests compare the host's view of them with it. Indices are those of
// param_indices.h (entry i - 1 of the table is index i).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effect_host/effect_api.h"

namespace masquer {

struct ParamSpec {
  int32_t index = 0;
  std::string name;  // empty for a group end
  int32_t diskId = 0;
  PF_ParamType type = PF_Param_GROUP_END;
  int32_t flags = 0;
  int32_t uiFlags = 0;
  int16_t uiWidth = 0;
  int16_t uiHeight = 0;
  // Float slider: range (valid range = slider range), default, digits.
  double min = 0, max = 0, dflt = 0;
  int16_t precision = 0;
  // Checkbox: default and label text (copied by the host).
  int32_t checked = 0;
  const char *label = "";
};

// The 230 parameters in index order.
const std::vector<ParamSpec> &ParamTable();

// The host record of one parameter: a cleared PF_ParamDef with the entry's
// fields, the name copied through the host's string copy callback.
PF_ParamDef MakeParamDef(const ParamSpec &spec, const PF_InData *in_data);

}  // namespace masquer
