// Files that claim more than they hold: cut or corrupt JPEGs are errors, and
// no decoder allocates more than the file's data can fill. This executable
// replaces the global operator new, so it also sees the allocations the
// face library makes.
#include <atomic>
#include <cstdlib>
#include <new>

#include "test_images.h"

namespace {

std::atomic<size_t> largestRequest{0};

void Record(size_t size) {
  size_t seen = largestRequest.load();
  while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
  }
}

}  // namespace

// The replacements pair malloc with free; GCC cannot see that every
// pointer reaching this delete came from this new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(size_t size) {
  Record(size);
  if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }

using namespace vsktest;

namespace {

TEST(DecodeLimits, CutOrCorruptFilesAreRefusedBeforeTheirClaimedSize) {
  struct Case {
    const char *file;
    size_t largestAllowed;  // bytes of one allocation while it loads
  };
  const Case cases[] = {
      {"jpg_sos_only.jpg", 1 << 20},           // a 64 x 48 JPEG cut after its scan header
      {"jpg_trunc90.jpg", 1 << 20},            // cut at 90 %
      {"jpg_claim8000_sosonly.jpg", 1 << 20},  // 288 bytes that claim 8000 x 8000
      {"png_16384sq.png", 1 << 20},            // 69 bytes that claim 16384 x 16384
      {"png_idat_length_lies.png", 1 << 20},   // an IDAT whose length field claims 1.2 GB
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = SourcePath(std::string("tests/visagekit/data/") + c.file);
    for (auto load : {VSK_LoadImageFromFile, VSK_LoadImageFromFileWithAlpha}) {
      largestRequest = 0;
      Handle image;
      EXPECT_EQ(load(image.out(), path.c_str()), VSK_ERR_FORMAT);
      EXPECT_EQ(image.get(), VSK_NO_IMAGE);
      EXPECT_LE(largestRequest.load(), c.largestAllowed);
    }
  }
  // Whole files still load: the same JPEG family uncut.
  Handle whole;
  ASSERT_EQ(VSK_LoadImageFromFile(whole.out(),
                                  SourcePath("tests/visagekit/data/solid-colour.jpg").c_str()),
            VSK_OK);
}

}  // namespace
