// Synthetic Lab tables for logic tests: the identity and the channel swap
// (p0, p1, p2) -> (p2, p1, p0), which pins both the index order and the
// order of the entry's bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "lab_tables.h"

namespace vnr::testing {

enum class TTableKind { kIdentity, kSwap };

// Built once per kind, then copied: each test gets its own table.
inline const uint8_t *CachedTable(TTableKind kind) {
  static std::unique_ptr<uint8_t[]> cache[2];
  std::unique_ptr<uint8_t[]> &t = cache[kind == TTableKind::kSwap];
  if (t) return t.get();
  t.reset(new uint8_t[kLabTableBytes]);
  for (uint32_t i = 0; i < (1u << 24); ++i) {
    const uint8_t p0 = i & 255, p1 = (i >> 8) & 255, p2 = i >> 16;
    uint8_t *e = t.get() + 3 * size_t{i};
    e[0] = kind == TTableKind::kSwap ? p2 : p0;
    e[1] = p1;
    e[2] = kind == TTableKind::kSwap ? p0 : p2;
  }
  return t.get();
}

inline std::unique_ptr<uint8_t[]> MakeTable(TTableKind kind) {
  std::unique_ptr<uint8_t[]> t(new uint8_t[kLabTableBytes]);
  std::memcpy(t.get(), CachedTable(kind), kLabTableBytes);
  return t;
}

inline void InstallTables(TTableKind kind) { InstallLabTables(MakeTable(kind), MakeTable(kind)); }

}  // namespace vnr::testing
