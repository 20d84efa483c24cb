/*
 * Tests the aligned allocators, the byte routines, the processor-level words and the cache size
 * query. AllocAligned must give blocks that are 32-byte aligned and keep the raw allocator pointer
 * in the 8 bytes just below the block. The element allocators refuse counts whose byte size passes
 * int32. Zero_8u and Copy_32f report a null pointer before a bad length. CopyBytes and ZeroBytes
 * return the destination and do nothing for lengths of zero or less. InitCpuLevel sets the level
 * and flag words, which GetCpuLevel and GetCpuLevelFlag read back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "primitives/core.h"

namespace {

TEST(AlignedMemory, BlockIsAlignedAndKeepsTheAllocatorPointerBelowIt) {
  for (int32_t size : {1, 31, 32, 33, 4096}) {
    auto *p = static_cast<std::uint8_t *>(AllocAligned(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 32, 0u);
    void *raw = nullptr;
    // memcpy reads the stored allocator pointer from the 8 bytes below p without an unaligned
    // pointer load.
    std::memcpy(&raw, p - 8, 8);
    const std::ptrdiff_t shift = p - static_cast<std::uint8_t *>(raw);
    // The shift is at least 8 so the stored pointer fits, and at most 8 + 31 of alignment padding.
    EXPECT_GE(shift, 8);
    EXPECT_LE(shift, 39);
    std::memset(p, 0xAB, static_cast<std::size_t>(size));  // whole block usable
    FreeAligned(p);
  }
}

TEST(AlignedMemory, RefusedCountsGiveNull) {
  EXPECT_EQ(AllocAligned(0), nullptr);
  EXPECT_EQ(AllocAligned(-5), nullptr);
  EXPECT_EQ(Alloc_8u(0), nullptr);
  EXPECT_EQ(Alloc_16u(0), nullptr);
  EXPECT_EQ(Alloc_32f(-1), nullptr);
  EXPECT_EQ(Alloc_32f(536870912), nullptr);  // byte size beyond int32
  // 1073741824 two-byte elements make 2^31 bytes, one past the int32 maximum.
  EXPECT_EQ(Alloc_16u(1073741824), nullptr);
  // Freeing null must be accepted without a crash.
  FreeAligned(nullptr);
  FreeBuffer(nullptr);
}

TEST(AlignedMemory, ElementAllocatorsGiveAlignedBlocks) {
  float *f = Alloc_32f(3);
  uint16_t *h = Alloc_16u(3);
  uint8_t *b = Alloc_8u(3);
  for (void *p : {static_cast<void *>(f), static_cast<void *>(h), static_cast<void *>(b)}) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 32, 0u);
  }
  FreeBuffer(f);
  FreeBuffer(h);
  FreeBuffer(b);
}

TEST(ByteRoutines, ZeroAndCopyTestPointerBeforeLength) {
  std::vector<uint8_t> bytes(8, 7);
  // A null pointer with a zero length gives PRIM_NULL_POINTER, so the pointer is checked first; a
  // refused call leaves the bytes as they were.
  EXPECT_EQ(Zero_8u(nullptr, 0), PRIM_NULL_POINTER);
  EXPECT_EQ(Zero_8u(bytes.data(), 0), PRIM_BAD_SIZE);
  EXPECT_EQ(bytes, std::vector<uint8_t>(8, 7));
  EXPECT_EQ(Zero_8u(bytes.data() + 1, 5), PRIM_OK);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 7, 7}));

  float src[2] = {1.5f, 2.5f};
  float dst[2] = {9.0f, 9.0f};
  EXPECT_EQ(Copy_32f(src, nullptr, 1), PRIM_NULL_POINTER);
  EXPECT_EQ(Copy_32f(nullptr, dst, 0), PRIM_NULL_POINTER);
  EXPECT_EQ(Copy_32f(src, dst, 0), PRIM_BAD_SIZE);
  // 536870912 floats are 2^31 bytes, which would wrap a 32-bit byte count.
  EXPECT_EQ(Copy_32f(src, dst, 536870912), PRIM_BAD_SIZE);  // would wrap
  EXPECT_EQ(Copy_32f(src, dst, 1), PRIM_OK);
  EXPECT_EQ(dst[0], 1.5f);
  EXPECT_EQ(dst[1], 9.0f);
}

TEST(ByteRoutines, RawRoutinesIgnoreShortLengthsAndReturnDestination) {
  std::vector<uint8_t> src(70), dst(70, 0);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(CopyBytes(src.data(), dst.data() + 3, 0), dst.data() + 3);
  EXPECT_EQ(dst, std::vector<uint8_t>(70, 0));
  EXPECT_EQ(CopyBytes(src.data(), dst.data() + 3, 67), dst.data() + 3);
  EXPECT_TRUE(std::equal(src.begin(), src.begin() + 67, dst.begin() + 3));
  // The negative length writes nothing: dst[3] keeps the 1 copied there above.
  EXPECT_EQ(ZeroBytes(dst.data() + 1, -4), dst.data() + 1);
  EXPECT_EQ(dst[1], 0);
  EXPECT_EQ(dst[3], 1);
  ZeroBytes(dst.data() + 3, 67);
  EXPECT_EQ(dst, std::vector<uint8_t>(70, 0));
}

TEST(Dispatch, ProcessorCodesSetTheLevelWords) {
  // Expects both words still at 0, so nothing run earlier in the process may call InitCpuLevel
  // first.
  EXPECT_EQ(GetCpuLevel(), 0);
  EXPECT_EQ(GetCpuLevelFlag(), 0);
  struct Case {
    int32_t code, status, level, flag;
  };
  // Rows run in order: the refused codes -2 and 97 keep the level 2 and flag 1 set by code 36 one
  // row above.
  const Case cases[] = {
      {36, PRIM_OK, 2, 1},
      {-2, PRIM_CPU_UNSUPPORTED, 2, 1},
      {97, PRIM_CPU_UNSUPPORTED, 2, 1},
      {32, PRIM_OK, 1, 0},
      {69, PRIM_OK, 3, 0},
      {-1, PRIM_OK, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(InitCpuLevel(c.code), c.status);
    EXPECT_EQ(GetCpuLevel(), c.level);
    EXPECT_EQ(GetCpuLevelFlag(), c.flag);
  }
}

TEST(Dispatch, CacheSizeIsAskedOnceAndRepeated) {
  EXPECT_EQ(QueryCacheSize(nullptr), PRIM_NULL_POINTER);
  int32_t first = -1, second = -1;
  const int32_t status = QueryCacheSize(&first);
  EXPECT_TRUE(status == PRIM_OK || status == PRIM_NO_CACHE_QUERY || status == PRIM_CACHE_UNKNOWN);
  // A positive size must come with PRIM_OK, and PRIM_OK with a positive size.
  EXPECT_EQ(status == PRIM_OK, first > 0);
  // The second call must repeat the first one's status and size.
  EXPECT_EQ(QueryCacheSize(&second), status);
  EXPECT_EQ(second, first);
}

}  // namespace
