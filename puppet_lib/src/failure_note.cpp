/*
 * Keeps one process-wide failure note behind a mutex. Fail overwrites it, ClearFailure empties it,
 * and LastFailure returns a copy, so the text outlives the lock.
 */
#include "failure_note.h"

#include <algorithm>
#include <mutex>

#include "common/export_guard.h"
#include "puppet_lib/puppet_lib.h"

namespace puppet {
namespace {

std::mutex noteLock;
std::string note;

}  // namespace

int32_t Fail(int32_t code, const std::string &path, const std::string &what) {
  const std::lock_guard<std::mutex> hold(noteLock);
  note = path + ": " + what;
  return code;
}

void ClearFailure() {
  const std::lock_guard<std::mutex> hold(noteLock);
  note.clear();
}

std::string LastFailure() {
  const std::lock_guard<std::mutex> hold(noteLock);
  return note;
}

}  // namespace puppet

extern "C" PUPPET_API int32_t VSK_GetLastDataFailure(char *text, int32_t size) {
  return common::Guarded([&]() -> int32_t {
    const std::string last = puppet::LastFailure();
    if (text != nullptr && size > 0) {
      // Copies at most size - 1 bytes and then a terminator, but returns the full length: a
      // 40-character note into size 16 keeps 15 and returns 40.
      const size_t kept = std::min(last.size(), static_cast<size_t>(size) - 1);
      last.copy(text, kept);
      text[kept] = '\0';
    }
    return static_cast<int32_t>(last.size());
  });
}
