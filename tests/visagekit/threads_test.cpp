// Many threads creating, converting, changing and freeing their own images
// at once; run under the sanitizers this catches races on the image table.
#include <thread>

#include "test_images.h"

using namespace vsktest;

// Each thread builds, changes and frees only its own images, and records failures in its own slot
// of `failures`, so the only state the threads share is inside the library.
TEST(Threads, DistinctImagesFromManyThreadsAtOnce) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 150;
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int r = 0; r < kRounds; ++r) {
        // Sizes differ by thread and round: w runs from 5 to 11 and h from 3 to 7.
        const int w = 5 + (t + r) % 7, h = 3 + r % 5;
        // Every byte holds the same value, so every grey byte of the result is expected to equal t
        // * 20 + 1 (for thread 2, that is 41).
        std::vector<uint8_t> px(w * h * 3, static_cast<uint8_t>(t * 20 + 1));
        VSK_IMAGEHANDLE image = VSK_NO_IMAGE, copy = VSK_NO_IMAGE;
        bool ok =
            VSK_LoadImageFromBuffer(&image, px.data(), w, h, w * 3, VSK_MODE_RGB24) == VSK_OK &&
            VSK_CreateEmptyImage(&copy) == VSK_OK && VSK_ResizeImage(image, 1.7, copy) == VSK_OK &&
            VSK_CopyRectReplicateBorder(copy, -2, -2, w, h, copy) == VSK_OK &&
            VSK_MirrorImage(copy, r % 2 == 0) == VSK_OK;
        int32_t bytes = 0;
        ok = ok && VSK_GetImageBufferSize(copy, &bytes, VSK_MODE_GREY8) == VSK_OK &&
             bytes == (w + 3) * (h + 3);
        std::vector<uint8_t> grey(bytes);
        ok = ok && VSK_SaveImageToBuffer(copy, grey.data(), VSK_MODE_GREY8) == VSK_OK;
        for (uint8_t g : grey) ok = ok && g == t * 20 + 1;
        // The free calls come before `&& ok` so that they still run after an earlier step has
        // failed; the other order would skip them and leak the handles.
        ok = VSK_FreeImage(image) == VSK_OK && ok;
        ok = VSK_FreeImage(copy) == VSK_OK && ok;
        if (!ok) ++failures[t];
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  // The whole vector is compared, so a failure shows which threads failed and how many of their
  // rounds.
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}
