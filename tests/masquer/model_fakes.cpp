/*
 * Stands in for the avatar, Sculptlib and vnr_lib entry points with fakes that all share one
 * process-wide TFakeLibraries record. Each fake goes through Answer, which logs an entry, counts
 * one more use of its call name and returns the failure code set for that use, or 0. Calls that
 * make a model hand out increasing handles and add them to the live set, while frees remove them
 * and count any handle that was not live. Expression definitions are a heap int tracked by
 * liveDefinitions.
 */
#include "model_fakes.h"

#include "puppet_lib/puppet_lib.h"
#include "vnr_lib/vnr_lib.h"

namespace model_fake {

// A function-local static, so the record exists from the first fake call whatever the order of
// static initialisation.
TFakeLibraries &Fakes() {
  static TFakeLibraries fakes;
  return fakes;
}

// Assigning a default-made record clears the log, the use counts and the failure table, and starts
// handles again at 0.
void ResetFakes() { Fakes() = TFakeLibraries(); }

namespace {

// Logs the call and gives the result set up for this use of it.
int32_t Answer(const std::string &call, const std::string &entry) {
  TFakeLibraries &f = Fakes();
  f.log.push_back(entry);
  // The use is counted before the failure lookup, so use 1 is the first call: with
  // failOn["copy"][2] = -37 the first copy returns 0 and the second returns -37.
  const int use = ++f.uses[call];
  const auto failures = f.failOn.find(call);
  if (failures == f.failOn.end()) return 0;
  const auto result = failures->second.find(use);
  return result == failures->second.end() ? 0 : result->second;
}

int32_t NewModel(const std::string &call, TModelHandle *out) {
  TFakeLibraries &f = Fakes();
  // The log names the handle the call would get even when it fails. On failure nextModel does not
  // advance and *out is left untouched, so the next successful make takes that same number.
  const int32_t result = Answer(call, call + " " + std::to_string(f.nextModel));
  if (result != 0) return result;
  *out = f.nextModel++;
  f.liveModels.insert(*out);
  return 0;
}

std::string Handle(TModelHandle model) { return std::to_string(model); }

}  // namespace

}  // namespace model_fake

using namespace model_fake;

extern "C" {

int32_t VSK_DetectAvatarFeatures(VSK_IMAGEHANDLE, TPointi *, int32_t) {
  return Answer("detect", "detect");
}

int32_t VSK_CreateAvatarModelEx(TModelHandle *out, VSK_IMAGEHANDLE, const TPointi *, int32_t, bool,
                                bool, TAvatarModelHook) {
  return NewModel("create", out);
}

int32_t VSK_InitModel(TModelHandle *out, int32_t) { return NewModel("init", out); }

int32_t VSK_CopyModel(TModelHandle src, TModelHandle dst) {
  return Answer("copy", "copy " + Handle(src) + ">" + Handle(dst));
}

int32_t VSK_FreeModel(TModelHandle model) {
  Fakes().log.push_back("free " + Handle(model));
  // A free always returns 0, and a handle that is not live, whether freed twice or never made,
  // only raises strayFrees.
  if (Fakes().liveModels.erase(model) == 0) ++Fakes().strayFrees;
  return 0;
}

int32_t VSK_FreeExpressionDefinition(void *definitions, int32_t) {
  const int32_t result = Answer("freeDefs", "freeDefs");
  // Only a successful call with a non-null pointer deletes the definitions; a failed one leaves
  // them counted as live.
  if (result == 0 && definitions != nullptr) {
    delete static_cast<int *>(definitions);
    --Fakes().liveDefinitions;
  }
  return result;
}

int32_t VSK_LoadExpressionDefinition(const char *, void **definitions, int32_t *count) {
  const int32_t result = Answer("loadDefs", "loadDefs");
  if (result != 0) return result;
  *definitions = new int(0);
  *count = 59;
  ++Fakes().liveDefinitions;
  return 0;
}

int32_t VSK_AdjustExpressionDefinition(TModelHandle model, void *, int32_t) {
  return Answer("adjust", "adjust " + Handle(model));
}

int32_t VSK_SetAvatarAlphaChannel(TModelHandle model, const char *) {
  return Answer("alpha", "alpha " + Handle(model));
}

int32_t VSK_SetAvatarAlphaChannelFromBuffer(TModelHandle model, VSK_IMAGEHANDLE, const TPointf *) {
  return Answer("gridAlpha", "gridAlpha " + Handle(model));
}

int32_t VNR_RGBToLabI_buf(VSK_IMAGEHANDLE) { return Answer("lab", "lab"); }

int32_t VSK_GetAvatarColorCorrection(TModelHandle model, int32_t, int32_t, int32_t, int32_t *dL,
                                     int32_t *dA, int32_t *dB) {
  *dL = *dA = *dB = 3;
  return Answer("correction", "correction " + Handle(model));
}

}  // extern "C"
