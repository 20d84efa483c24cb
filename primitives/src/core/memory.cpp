// Aligned blocks, element allocators and the byte routines.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/memory_hooks.h"
#include "detail/checks.h"
#include "primitives/core.h"

namespace prim::detail {

const TMemoryHooks kMemoryHooks = {std::malloc, std::calloc, std::realloc, std::free};

namespace {

constexpr std::uintptr_t kAlignment = 32;
// Room for the stored pointer (8 bytes) and the worst-case alignment
// shift (31 bytes), rounded up: the block always fits behind p.
constexpr std::int64_t kOverhead = 40;

// The element allocators form the byte size in 64 bits and refuse a size
// that does not fit the allocator's signed 32-bit argument.
void *AllocElements(int32_t count, int32_t elementSize) {
  if (count < 1) return nullptr;
  const std::int64_t bytes = static_cast<std::int64_t>(count) * elementSize;
  if (bytes > INT32_MAX) return nullptr;
  return AllocAligned(static_cast<int32_t>(bytes));
}

}  // namespace
}  // namespace prim::detail

using prim::detail::kMemoryHooks;

extern "C" {

void *AllocAligned(int32_t size) {
  if (size < 1) return nullptr;
  const std::int64_t total = static_cast<std::int64_t>(size) + prim::detail::kOverhead;
  void *raw = kMemoryHooks.malloc(static_cast<std::size_t>(total));
  if (raw == nullptr) return nullptr;
  const std::uintptr_t p =
      (reinterpret_cast<std::uintptr_t>(raw) + 39) & ~(prim::detail::kAlignment - 1);
  std::memcpy(reinterpret_cast<void *>(p - sizeof(void *)), &raw, sizeof(void *));
  return reinterpret_cast<void *>(p);
}

void FreeAligned(void *block) {
  if (block == nullptr) return;
  void *raw = nullptr;
  std::memcpy(&raw, static_cast<std::uint8_t *>(block) - sizeof(void *), sizeof(void *));
  kMemoryHooks.free(raw);
}

uint8_t *Alloc_8u(int32_t count) {
  return static_cast<uint8_t *>(prim::detail::AllocElements(count, 1));
}

uint16_t *Alloc_16u(int32_t count) {
  return static_cast<uint16_t *>(prim::detail::AllocElements(count, 2));
}

float *Alloc_32f(int32_t count) {
  return static_cast<float *>(prim::detail::AllocElements(count, 4));
}

void FreeBuffer(void *block) { FreeAligned(block); }

uint8_t *ZeroBytes(uint8_t *dst, int32_t length) {
  if (length > 0) std::memset(dst, 0, static_cast<std::size_t>(length));
  return dst;
}

uint8_t *CopyBytes(const uint8_t *src, uint8_t *dst, int32_t length) {
  if (length > 0) std::memcpy(dst, src, static_cast<std::size_t>(length));
  return dst;
}

int32_t Zero_8u(uint8_t *dst, int32_t length) {
  using namespace prim::detail;
  if (int32_t s = CheckNotNull({dst}); s != PRIM_OK) return s;
  if (int32_t s = CheckLength(length); s != PRIM_OK) return s;
  ZeroBytes(dst, length);
  return PRIM_OK;
}

// The byte count 4 x length must fit a signed 32-bit value; a longer
// length is refused instead of wrapping round to a short copy.
int32_t Copy_32f(const float *src, float *dst, int32_t length) {
  using namespace prim::detail;
  if (int32_t s = CheckNotNull({src, dst}); s != PRIM_OK) return s;
  if (int32_t s = CheckLength(length); s != PRIM_OK) return s;
  if (length > INT32_MAX / 4) return PRIM_BAD_SIZE;
  CopyBytes(reinterpret_cast<const uint8_t *>(src), reinterpret_cast<uint8_t *>(dst), length * 4);
  return PRIM_OK;
}

}  // extern "C"
