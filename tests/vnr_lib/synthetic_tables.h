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

// True when both installed tables map two probe pixels as `kind` does.
inline bool Installed(TTableKind kind) {
  const uint8_t *tables[2] = {RgbToLabTable(), LabToRgbTable()};
  for (const uint8_t *t : tables) {
    if (!t) return false;
    for (uint32_t probe : {0x030201u, 0x5A11C8u}) {
      const uint8_t *e = t + 3 * size_t{probe};
      const uint8_t p0 = probe & 255, p1 = (probe >> 8) & 255, p2 = probe >> 16;
      const bool swap = kind == TTableKind::kSwap;
      if (e[0] != (swap ? p2 : p0) || e[1] != p1 || e[2] != (swap ? p0 : p2)) return false;
    }
  }
  return true;
}

// Installs a pair of `kind` unless one is installed already: the tables are
// large, and tests that need no tables say so with UninstallTables.
inline void InstallTables(TTableKind kind) {
  if (!Installed(kind)) InstallLabTables(MakeTable(kind), MakeTable(kind));
}

inline void UninstallTables() { InstallLabTables(nullptr, nullptr); }

}  // namespace vnr::testing
