// Host calls an effect makes while every allocation fails: each answers with
// a failure code, and no exception reaches the effect's frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "effect_host/services.h"
#include "host_fixture.h"

// The replacement operators below pair malloc with free themselves; GCC
// cannot see that through inlined library code.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// While set, every allocation of this thread fails.
thread_local bool g_fail_allocations = false;

}  // namespace

void *operator new(std::size_t size) {
  if (g_fail_allocations) throw std::bad_alloc();
  if (void *p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  if (g_fail_allocations) return nullptr;
  return std::malloc(size ? size : 1);
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }

namespace mqhost::testing {
namespace {

TEST_F(HostFixture, HostCallsAnswerFailedAllocationsWithAFailureCode) {
  HostSession &s = Start();
  CurrentScope scope(&s.state());
  const PF_SuiteProvider &suites = SuiteProvider();
  const void *table = nullptr;
  ASSERT_EQ(suites.acquire_suite(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion11, &table),
            PF_Err_NONE);
  const auto *utility = static_cast<const AEGP_UtilitySuite11 *>(table);
  ASSERT_EQ(suites.acquire_suite(kPFPixelFormatSuite, kPFPixelFormatSuiteVersion1, &table),
            PF_Err_NONE);
  const auto *formats = static_cast<const PF_PixelFormatSuite1 *>(table);
  s.state().pixel_formats.shrink_to_fit();
  PF_ParamDef layer{};
  AEGP_PluginID id = 0;
  const void *more = nullptr;

  // Each call below allocates; the results are checked once allocations work again.
  g_fail_allocations = true;
  PF_Err acquired = suites.acquire_suite(kAEGPMemorySuite, kAEGPMemorySuiteVersion1, &more);
  PF_Err registered =
      utility->AEGP_RegisterWithAEGP(nullptr, "a name longer than the short-string buffer", &id);
  PF_Err added = formats->AddSupportedPixelFormat(nullptr, 7);
  PF_Err checked_out = InteractCallbacks().checkout_param(nullptr, 1, 0, 1, 30, &layer);
  int32_t answered = EHS_AskYesNo(nullptr, "a question", "a caption");
  g_fail_allocations = false;

  EXPECT_EQ(acquired, PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(more, nullptr);
  EXPECT_EQ(registered, PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(added, PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_NE(checked_out, PF_Err_NONE);
  EXPECT_EQ(answered, 0) << "a question the host cannot record is answered no";
  InteractCallbacks().checkin_param(nullptr, &layer);
}

}  // namespace
}  // namespace mqhost::testing
