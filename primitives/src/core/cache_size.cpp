// The processor's largest data or unified cache, asked once per process.
#include <algorithm>
#include <cstdint>

#include "primitives/core.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

struct CacheAnswer {
  int32_t status;
  int32_t size;
};

#if defined(__x86_64__) || defined(__i386__)

constexpr int32_t kKiB = 1024, kMiB = 1024 * 1024;

// Cache descriptors of leaf 2 and their sizes, largest first: the first
// entry whose descriptor the processor reports gives the answer.
struct Descriptor {
  uint8_t code;
  int32_t size;
};
constexpr Descriptor kDescriptors[] = {
    {0x4D, 16 * kMiB},  {0x4C, 12 * kMiB},  {0x4B, 8 * kMiB},   {0x47, 8 * kMiB},
    {0x4E, 6 * kMiB},   {0x4A, 6 * kMiB},   {0x49, 4 * kMiB},   {0x29, 4 * kMiB},
    {0x46, 4 * kMiB},   {0x48, 3 * kMiB},   {0x25, 2 * kMiB},   {0x7D, 2 * kMiB},
    {0x85, 2 * kMiB},   {0x45, 2 * kMiB},   {0x23, 1 * kMiB},   {0x87, 1 * kMiB},
    {0x7C, 1 * kMiB},   {0x78, 1 * kMiB},   {0x84, 1 * kMiB},   {0x44, 1 * kMiB},
    {0x22, 512 * kKiB}, {0x7B, 512 * kKiB}, {0x80, 512 * kKiB}, {0x86, 512 * kKiB},
    {0x3E, 512 * kKiB}, {0x7F, 512 * kKiB}, {0x83, 512 * kKiB}, {0x43, 512 * kKiB},
    {0x3D, 384 * kKiB}, {0x7A, 256 * kKiB}, {0x82, 256 * kKiB}, {0x3C, 256 * kKiB},
    {0x3F, 256 * kKiB}, {0x42, 256 * kKiB}, {0x3A, 192 * kKiB}, {0x79, 128 * kKiB},
    {0x39, 128 * kKiB}, {0x3B, 128 * kKiB}, {0x41, 128 * kKiB},
};

// Leaf 4, sub-leaves 0..31: ways x partitions x line size x sets of every
// data or unified cache; type 0 ends the list.
CacheAnswer FromDeterministicLeaf() {
  int64_t largest = 0;
  for (unsigned sub = 0; sub < 32; ++sub) {
    unsigned a, b, c, d;
    __cpuid_count(4, sub, a, b, c, d);
    const unsigned type = a & 0x1F;
    if (type == 0) break;
    if (type == 2) continue;  // instruction cache
    const int64_t size = static_cast<int64_t>((b >> 22) + 1) * (((b >> 12) & 0x3FF) + 1) *
                         ((b & 0xFFF) + 1) * (static_cast<int64_t>(c) + 1);
    largest = std::max(largest, size);
  }
  if (largest == 0) return {PRIM_CACHE_UNKNOWN, 0};
  return {PRIM_OK, static_cast<int32_t>(std::min<int64_t>(largest, INT32_MAX))};
}

// Leaf 2: descriptor bytes 1-3 of EAX and all of EBX, ECX, EDX; a register
// with bit 31 set holds none, and a low EAX byte other than 1 no answer.
CacheAnswer FromDescriptors() {
  unsigned r[4];
  __cpuid(2, r[0], r[1], r[2], r[3]);
  if ((r[0] & 0xFF) != 1) return {PRIM_CACHE_UNKNOWN, 0};
  uint8_t bytes[16] = {};
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    if ((r[i] & 0x80000000u) != 0) continue;
    for (int k = i == 0 ? 1 : 0; k < 4; ++k) bytes[n++] = static_cast<uint8_t>(r[i] >> (8 * k));
  }
  for (const Descriptor &entry : kDescriptors) {
    if (std::find(bytes, bytes + n, entry.code) != bytes + n) return {PRIM_OK, entry.size};
  }
  return {PRIM_CACHE_UNKNOWN, 0};
}

CacheAnswer AskProcessor() {
  unsigned maxLeaf, b, c, d;
  if (__get_cpuid(0, &maxLeaf, &b, &c, &d) == 0) return {PRIM_NO_CACHE_QUERY, 0};
  const bool intel = b == 0x756E6547u && d == 0x49656E69u && c == 0x6C65746Eu;
  if (maxLeaf < 2 || !intel) return {PRIM_NO_CACHE_QUERY, 0};
  return maxLeaf >= 4 ? FromDeterministicLeaf() : FromDescriptors();
}

#else

CacheAnswer AskProcessor() { return {PRIM_NO_CACHE_QUERY, 0}; }

#endif

}  // namespace

extern "C" int32_t QueryCacheSize(int32_t *bytes) {
  if (bytes == nullptr) return PRIM_NULL_POINTER;
  // The first call asks; every later one repeats its answer. The static
  // is initialised once even when threads race to the first call.
  static const CacheAnswer answer = AskProcessor();
  *bytes = answer.size;
  return answer.status;
}
