/*
 * Acquires and releases host suites in one of two ways. Singly, with failures reported as
 * messages, or through SuiteHandler, which caches each suite for a command and releases them all
 * when it goes out of scope.
 */
#include "host_suites.h"

#include <cstring>

#include "messages.h"

namespace masquer {

PF_Err AcquireSuite(const PF_InData *in_data, PF_OutData *out_data, const char *name,
                    int32_t version, const void **suite) {
  *suite = nullptr;
  // A success code that comes with a null suite is also treated as a failure.
  if (in_data->suites->acquire_suite(name, version, suite) != PF_Err_NONE || *suite == nullptr) {
    ReportMessage(in_data, out_data, "%s", kMsgSuiteAcquire);
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  return PF_Err_NONE;
}

PF_Err ReleaseSuite(const PF_InData *in_data, PF_OutData *out_data, const char *name,
                    int32_t version) {
  if (in_data->suites->release_suite(name, version) != PF_Err_NONE) {
    ReportMessage(in_data, out_data, "%s", kMsgSuiteRelease);
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  return PF_Err_NONE;
}

SuiteHandler::~SuiteHandler() {
  // Suites are released in reverse order of acquisition, and release errors are ignored here.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it)
    in_data_->suites->release_suite(it->name.c_str(), it->version);
}

const void *SuiteHandler::Get(const char *name, int32_t version) {
  // A repeat Get with the same name and version returns the cached pointer without acquiring
  // again.
  for (const Held &h : held_)
    if (h.version == version && h.name == name) return h.suite;
  const void *suite = nullptr;
  // Nothing is pushed on failure, so the destructor never releases a suite that was not acquired.
  if (in_data_->suites->acquire_suite(name, version, &suite) != PF_Err_NONE || suite == nullptr)
    throw SuiteMissing(name);
  held_.push_back({name, version, suite});
  return suite;
}

}  // namespace masquer
