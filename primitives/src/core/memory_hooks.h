// The allocator behind every work buffer of the family: the standard
// run-time library's malloc, calloc, realloc and free, fixed at load and
// never replaced. AllocAligned calls the first, FreeAligned the fourth.
#pragma once

#include <cstddef>

namespace prim::detail {

struct TMemoryHooks {
  void *(*malloc)(std::size_t);
  void *(*calloc)(std::size_t, std::size_t);
  void *(*realloc)(void *, std::size_t);
  void (*free)(void *);
};

extern const TMemoryHooks kMemoryHooks;

}  // namespace prim::detail
