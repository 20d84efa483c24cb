// Link-time fakes of the avatar library, Sculptlib and vnr_lib calls that the
// plug-in's model manager makes, for building it against failures at any
// step. Each call is logged with its handles ("init 1", "copy 0>1"), may be
// told to fail at its n-th use, and the models are counted: which are live,
// and any free of a handle that is not.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sculptlib/sculptlib.h"

namespace model_fake {

struct TFakeLibraries {
  std::vector<std::string> log;
  // call name ("init", "copy", ...) -> its use (1 first) -> the code it returns.
  std::map<std::string, std::map<int, int32_t>> failOn;
  std::map<std::string, int> uses;
  std::set<TModelHandle> liveModels;
  TModelHandle nextModel = 0;  // handle 0 is a real model
  int strayFrees = 0;          // frees of a handle that is not live
  int liveDefinitions = 0;
};

TFakeLibraries &Fakes();
void ResetFakes();

}  // namespace model_fake
