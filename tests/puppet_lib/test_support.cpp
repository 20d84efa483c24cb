/*
 * Helpers shared by the puppet_lib tests: per-test scratch folders and text files under the build
 * tree, images built from raw pixels and read back through visagekit calls, and a start of
 * visagekit and the avatar library. Sample calls StartAvatars before it builds its avatar, and it
 * keeps the result in a function-local static, so every later call returns the same object without
 * loading the photo again.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>

#include "library_state.h"
#include "puppet_lib/puppet_lib.h"

namespace puppet_test {

std::filesystem::path ScratchFolder() {
  const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Parameterized gtest names contain '/', which would nest folders, so each one becomes '_'.
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char &c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path folder =
      std::filesystem::path(MASQUER_DATA_DIR).parent_path() / "puppet_lib_scratch" / name;
  // Removing first leaves the folder empty even when an earlier run left files in it.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteText(const std::filesystem::path &path, const std::string &text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string SculptRes() { return std::string(MASQUER_DATA_DIR) + "/Sculpt_res/"; }

VSK_IMAGEHANDLE MakeImage(int32_t w, int32_t h, std::array<uint8_t, 4> rgba) {
  std::vector<uint8_t> pixels;
  // Repeats the four bytes w * h times; a zero width or height gives an empty buffer.
  for (int32_t i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  return MakeImage(w, h, pixels, VSK_MODE_RGBA32);
}

VSK_IMAGEHANDLE MakeImage(int32_t w, int32_t h, const std::vector<uint8_t> &pixels,
                          VSK_IMAGEMODE mode) {
  // Bytes per pixel for the row stride: 4 for RGBA32, 3 for RGB24, and 1 for any other mode, so a
  // 10-wide RGB24 image has rows of 30 bytes.
  const int32_t bytes = mode == VSK_MODE_RGBA32 ? 4 : (mode == VSK_MODE_RGB24 ? 3 : 1);
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  // EXPECT rather than ASSERT lets the helper return a value; a failed load is recorded and the
  // test goes on with the handle as the call left it.
  EXPECT_EQ(VSK_LoadImageFromBuffer(&image, pixels.data(), w, h, w * bytes, mode), VSK_OK);
  return image;
}

std::vector<uint8_t> Pixels(VSK_IMAGEHANDLE image, VSK_IMAGEMODE mode) {
  int32_t bytes = 0;
  VSK_GetImageBufferSize(image, &bytes, mode);
  std::vector<uint8_t> out(static_cast<size_t>(bytes));
  // If the size call fails, bytes stays 0 and the empty vector is returned without reading.
  if (bytes > 0) VSK_SaveImageToBuffer(image, out.data(), mode);
  return out;
}

int32_t Width(VSK_IMAGEHANDLE image) {
  int32_t w = 0;
  VSK_GetImageWidth(image, &w);
  return w;
}

int32_t Height(VSK_IMAGEHANDLE image) {
  int32_t h = 0;
  VSK_GetImageHeight(image, &h);
  return h;
}

void StartAvatars() {
  // The static runs VSK_Initialize once per process; a failure stays failed for every later test.
  static const bool faces = VSK_Initialize("") == VSK_OK;
  ASSERT_TRUE(faces);
  const puppet::TLibraryState &state = puppet::Library();
  // Avatars are set up again only when another test left a different render size or data path.
  if (state.RenderSize != 512 || state.DataPath != SculptRes()) {
    ASSERT_EQ(VSK_InitAvatars(SculptRes().c_str(), 512), 0);
  }
}

namespace {

TSample MakeSample() {
  TSample sample;
  const std::string path = std::string(MASQUER_SOURCE_DIR) + "/samples/astronaut.png";
  VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
  // On failure the default sample is returned, which callers detect by its VSK_NO_IMAGE photo.
  if (VSK_LoadImageFromFile(&photo, path.c_str()) != VSK_OK) return sample;
  if (VSK_DetectAvatarFeatures(photo, sample.points.data(), 66) != 0 ||
      VSK_CreateAvatarModel(&sample.avatar, photo, sample.points.data(), 66) != 0) {
    VSK_FreeImage(photo);
    return sample;
  }
  sample.photo = photo;
  return sample;
}

}  // namespace

const TSample &Sample() {
  StartAvatars();
  // Built on the first call, after StartAvatars.
  static const TSample sample = MakeSample();
  return sample;
}

}  // namespace puppet_test
