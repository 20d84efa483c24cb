// Filling an existing handle from a buffer, and the read-only pixel view.
#include <cstring>

#include "test_images.h"

using namespace vsktest;

namespace {

TImageView ViewOf(VSK_IMAGEHANDLE image) {
  // Starts zeroed, so a call that writes nothing still leaves a defined view.
  TImageView view{};
  EXPECT_EQ(VSK_ViewImagePixels(image, &view), VSK_OK);
  return view;
}

// The view's pixels, row by row, without the bytes past each row.
std::vector<uint8_t> ViewBytes(const TImageView &view) {
  // Bytes of pixel data per row, excluding padding: 3 RGB24 pixels give 9.
  const int32_t rowBytes = view.width * BytesPerPixel(view.mode);
  std::vector<uint8_t> bytes;
  // Rows are scanLine bytes apart but only rowBytes of each are copied. Height 0 gives an empty
  // vector.
  for (int32_t y = 0; y < view.height; ++y)
    bytes.insert(bytes.end(), view.pixels + y * view.scanLine,
                 view.pixels + y * view.scanLine + rowBytes);
  return bytes;
}

}  // namespace

TEST(View, ShowsTheImagesOwnPixelsWithoutACopy) {
  const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  Handle image(MakeImage(3, 2, VSK_MODE_RGB24, rgb));
  const TImageView view = ViewOf(image.get());
  EXPECT_EQ(view.width, 3);
  EXPECT_EQ(view.height, 2);
  // 3 pixels x 3 bytes: the image's own rows have no padding here.
  EXPECT_EQ(view.scanLine, 9);
  EXPECT_EQ(view.mode, VSK_MODE_RGB24);
  EXPECT_EQ(ViewBytes(view), rgb);
  // An in-place change shows through the view lent before it: it is the
  // image's memory, not a copy.
  ASSERT_EQ(VSK_MirrorImage(image.get(), false), VSK_OK);
  // The view taken after the mirror points at the same memory as before.
  EXPECT_EQ(ViewOf(image.get()).pixels, view.pixels);
  EXPECT_EQ(std::vector<uint8_t>(view.pixels, view.pixels + 18),
            Pixels(image.get(), VSK_MODE_RGB24));
  // Mirroring with false swaps the two rows, so the first byte is now 10, the first byte of the
  // old second row.
  EXPECT_EQ(view.pixels[0], 10);
}

TEST(View, EmptyMissingAndFreedImages) {
  Handle empty(MakeEmpty());
  TImageView view = ViewOf(empty.get());
  EXPECT_EQ(view.pixels, nullptr);
  EXPECT_EQ(view.width, 0);
  EXPECT_EQ(view.height, 0);
  // ViewOf expects VSK_OK, so viewing VSK_NO_IMAGE succeeds with a null view.
  view = ViewOf(VSK_NO_IMAGE);
  EXPECT_EQ(view.pixels, nullptr);

  VSK_IMAGEHANDLE freed = MakeImage(1, 1, VSK_MODE_GREY8, {5});
  ASSERT_EQ(VSK_FreeImage(freed), VSK_OK);
  // Fills the view with non-zero values, a non-null pointer and a real mode, so the checks show
  // that a failing call clears it.
  view = TImageView{reinterpret_cast<const uint8_t *>(&view), 7, 7, 7, VSK_MODE_RGBA32};
  EXPECT_EQ(VSK_ViewImagePixels(freed, &view), VSK_ERR_BAD_HANDLE);
  EXPECT_EQ(view.pixels, nullptr);
  EXPECT_EQ(view.width, 0);
  // A null view pointer is an argument error even for a valid image.
  EXPECT_EQ(VSK_ViewImagePixels(empty.get(), nullptr), VSK_ERR_BAD_ARGUMENT);
}

TEST(Fill, TakesSizeModeAndRowsAndKeepsTheHandle) {
  Handle image(MakeImage(1, 1, VSK_MODE_GREY8, {9}));
  const VSK_IMAGEHANDLE before = image.get();
  // Two RGBA rows of one pixel each, 6 bytes apart: the 2 bytes past each
  // row are not read.
  const std::vector<uint8_t> padded = {1, 2, 3, 4, 99, 99, 5, 6, 7, 8, 99, 99};
  ASSERT_EQ(VSK_FillImageFromBuffer(image.get(), padded.data(), 1, 2, 6, VSK_MODE_RGBA32), VSK_OK);
  // The handle value is unchanged; only its content is replaced.
  EXPECT_EQ(image.get(), before);
  EXPECT_EQ(SizeOf(image.get()), (Size{1, 2}));
  const TImageView view = ViewOf(image.get());
  EXPECT_EQ(view.mode, VSK_MODE_RGBA32);
  // The image's own rows are 4 bytes with no padding, whatever scan line the source had.
  EXPECT_EQ(view.scanLine, 4);
  EXPECT_EQ(ViewBytes(view), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

  // A null buffer is taken when the size is 0 x 0, unlike the null-buffer case refused in
  // FillMisuse; the image becomes empty.
  ASSERT_EQ(VSK_FillImageFromBuffer(image.get(), nullptr, 0, 0, 0, VSK_MODE_RGB24), VSK_OK);
  EXPECT_EQ(SizeOf(image.get()), (Size{0, 0}));
  EXPECT_EQ(ViewOf(image.get()).pixels, nullptr);
}

TEST(Fill, ReusesTheImagesMemoryWhenItFits) {
  std::vector<uint8_t> frame(16 * 8 * 4);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7);
  Handle image(MakeImage(16, 8, VSK_MODE_RGBA32, frame));
  const uint8_t *memory = ViewOf(image.get()).pixels;
  // Every byte changes, so the equality check below shows the new data was copied in.
  for (uint8_t &b : frame) b = static_cast<uint8_t>(b + 1);
  // 16 x 8 RGBA is 512 bytes into the same size, and the memory is kept.
  ASSERT_EQ(VSK_FillImageFromBuffer(image.get(), frame.data(), 16, 8, 64, VSK_MODE_RGBA32), VSK_OK);
  EXPECT_EQ(ViewOf(image.get()).pixels, memory);
  EXPECT_EQ(Pixels(image.get(), VSK_MODE_RGBA32), frame);
  // 5 x 3 RGB24 needs 45 bytes, read 64 bytes apart; the 512-byte memory holds it, so it stays.
  ASSERT_EQ(VSK_FillImageFromBuffer(image.get(), frame.data(), 5, 3, 64, VSK_MODE_RGB24), VSK_OK);
  EXPECT_EQ(ViewOf(image.get()).pixels, memory);
  EXPECT_EQ(SizeOf(image.get()), (Size{5, 3}));
}

TEST(Fill, FromItsOwnViewCropsInPlace) {
  // 3 x 2 grey; filling 2 x 2 from its own view with the view's scan line
  // keeps the two left columns.
  Handle image(MakeImage(3, 2, VSK_MODE_GREY8, {1, 2, 3, 4, 5, 6}));
  const TImageView view = ViewOf(image.get());
  // Source and target overlap: row 1 is read from offset 3 (4, 5) and written at offset 2, after
  // row 0 (1, 2) stays where it is.
  ASSERT_EQ(VSK_FillImageFromBuffer(image.get(), view.pixels, 2, 2, view.scanLine, VSK_MODE_GREY8),
            VSK_OK);
  EXPECT_EQ(Pixels(image.get(), VSK_MODE_GREY8), (std::vector<uint8_t>{1, 2, 4, 5}));
  // The same size from its own view changes nothing.
  const TImageView again = ViewOf(image.get());
  // Source and target are the very same bytes here.
  ASSERT_EQ(VSK_FillImageFromBuffer(image.get(), again.pixels, 2, 2, 2, VSK_MODE_GREY8), VSK_OK);
  EXPECT_EQ(Pixels(image.get(), VSK_MODE_GREY8), (std::vector<uint8_t>{1, 2, 4, 5}));
}

TEST(FillMisuse, ErrorsLeaveTheImageAsItWas) {
  const std::vector<uint8_t> original = {10, 20, 30, 40, 50, 60};
  Handle image(MakeImage(2, 1, VSK_MODE_RGB24, original));
  // Only 64 bytes exist, so every case must be refused before any pixel is read.
  const std::vector<uint8_t> px(64, 7);
  struct Case {
    const uint8_t *pixels;
    // mode is a plain int so values outside the mode type can be listed.
    int32_t width, height, scanLine, mode;
  } cases[] = {
      {nullptr, 2, 2, 8, VSK_MODE_RGBA32},     // no pixels
      {px.data(), 4, 2, 11, VSK_MODE_RGB24},   // scan line shorter than a row
      {px.data(), -1, 2, 12, VSK_MODE_RGB24},  // negative size
      {px.data(), 2, -1, 12, VSK_MODE_RGB24},
      {px.data(), 1 << 20, 1, 1 << 22, VSK_MODE_RGB24},  // above the size limit
      {px.data(), 2, 2, 8, 3},                           // not a mode
      {px.data(), 2, 2, 8, -1},
  };
  for (const Case &c : cases) {
    // Each misuse must be VSK_ERR_BAD_ARGUMENT and leave the mode and pixels untouched.
    EXPECT_EQ(VSK_FillImageFromBuffer(image.get(), c.pixels, c.width, c.height, c.scanLine,
                                      static_cast<VSK_IMAGEMODE>(c.mode)),
              VSK_ERR_BAD_ARGUMENT)
        << c.width << " x " << c.height << " mode " << c.mode;
    const TImageView view = ViewOf(image.get());
    EXPECT_EQ(view.mode, VSK_MODE_RGB24);
    EXPECT_EQ(ViewBytes(view), original);
  }
  // Filling needs a live image, so VSK_NO_IMAGE is a handle error, unlike viewing.
  EXPECT_EQ(VSK_FillImageFromBuffer(VSK_NO_IMAGE, px.data(), 2, 2, 8, VSK_MODE_GREY8),
            VSK_ERR_BAD_HANDLE);
  VSK_IMAGEHANDLE freed = MakeEmpty();
  ASSERT_EQ(VSK_FreeImage(freed), VSK_OK);
  EXPECT_EQ(VSK_FillImageFromBuffer(freed, px.data(), 2, 2, 8, VSK_MODE_GREY8), VSK_ERR_BAD_HANDLE);
  // After all the refusals the same image still takes a valid fill.
  EXPECT_EQ(VSK_FillImageFromBuffer(image.get(), px.data(), 2, 2, 8, VSK_MODE_GREY8), VSK_OK);
}
