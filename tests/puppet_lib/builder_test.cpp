// The model builder with the real libraries on the sample photo.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/owned_model.h"
#include "data_files.h"
#include "puppet_lib/puppet_lib.h"
#include "test_support.h"
#include "vnr_lib/vnr_lib.h"

namespace puppet {
namespace {

using puppet_test::Pixels;
using puppet_test::Sample;

// A working copy of the sample avatar.
common::TOwnedModel AvatarCopy() {
  // Init(1) prepares an empty model that VSK_CopyModel fills from the shared sample avatar; EXPECT
  // rather than ASSERT lets a helper that returns a value report failures and still hand back the
  // copy.
  common::TOwnedModel copy;
  EXPECT_EQ(copy.Init(1), 0);
  EXPECT_EQ(VSK_CopyModel(Sample().avatar, copy.Get()), 0);
  return copy;
}

// Copies the model's texture into a temporary image, reads its bytes with Pixels and frees the
// image, so callers compare textures as plain byte vectors; the return codes of these calls are
// not checked.
std::vector<uint8_t> Texture(TModelHandle model) {
  VSK_IMAGEHANDLE texture = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&texture);
  VSK_GetModelTexture(model, texture);
  std::vector<uint8_t> pixels = Pixels(texture);
  VSK_FreeImage(texture);
  return pixels;
}

TEST(AvatarBuilder, SamplePhotoGivesTheDetectorsFaceAndARenderableModel) {
  const puppet_test::TSample &sample = Sample();
  ASSERT_NE(sample.photo, VSK_NO_IMAGE);
  TDetectedFace faces[20];
  int32_t count = 0;
  // The fourth argument is the byte size of the whole faces array, not its record count.
  ASSERT_EQ(VSK_DetectMultipleFaces(sample.photo, &count, faces, sizeof faces), VSK_OK);
  TPointi direct[66];
  // Features found directly in the first detected face must match the sample's stored points byte
  // for byte.
  ASSERT_EQ(VSK_DetectFacialFeaturesInRegion(sample.photo, &faces[0], direct), VSK_OK);
  EXPECT_EQ(std::memcmp(direct, sample.points.data(), sizeof direct), 0);

  ASSERT_GE(sample.avatar, 0);
  int32_t regions = 0;
  ASSERT_EQ(VSK_GetModelNumRegions(sample.avatar, &regions), 0);
  EXPECT_GE(regions, 8);
  VSK_IMAGEHANDLE rendering = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&rendering);
  ASSERT_EQ(VSK_RenderModelToImage(sample.avatar, rendering), 0);
  const std::vector<uint8_t> pixels = Pixels(rendering);
  VSK_FreeImage(rendering);
  // The frontal avatar covers the middle of its rendering.
  EXPECT_EQ(pixels[(256 * 512 + 256) * 4 + 3], 255);
  EXPECT_EQ(pixels[3], 0);
}

TEST(AvatarBuilder, BabyGridGivesAnotherModel) {
  const puppet_test::TSample &sample = Sample();
  TModelHandle baby = -1;
  // The last flag selects the baby frontal grid; the resulting model's grid must differ from the
  // adult sample avatar's.
  ASSERT_EQ(
      VSK_CreateAvatarModelEx(&baby, sample.photo, sample.points.data(), 66, true, true, nullptr),
      0);
  TPointi adultGrid[66], babyGrid[66];
  VSK_GetModelGrid(sample.avatar, adultGrid);
  VSK_GetModelGrid(baby, babyGrid);
  EXPECT_NE(std::memcmp(adultGrid, babyGrid, sizeof adultGrid), 0);
  EXPECT_EQ(VSK_FreeModel(baby), 0);
}

TEST(AvatarBuilder, PhotoWithoutFacePassesTheDetectorsCode) {
  // This test does not call Sample(), so the library is started here before detection.
  puppet_test::StartAvatars();
  const VSK_IMAGEHANDLE flat = puppet_test::MakeImage(200, 200, {128, 128, 128, 255});
  TPointi out[66];
  // A uniform grey image has no face, and the detector's own code comes back unchanged.
  EXPECT_EQ(VSK_DetectAvatarFeatures(flat, out, 66), VSK_ERR_NO_FACE);
  VSK_FreeImage(flat);
}

TEST(AvatarAlpha, DefaultMaskFromTheDataFolderOnly) {
  Sample();
  common::TOwnedModel byWord = AvatarCopy(), byPath = AvatarCopy(), byLowerCase = AvatarCopy();
  const std::vector<uint8_t> before = Texture(byWord.Get());
  ASSERT_EQ(VSK_SetAvatarAlphaChannel(byWord.Get(), ">DEFAULT"), 0);
  const std::vector<uint8_t> masked = Texture(byWord.Get());
  ASSERT_EQ(masked.size(), before.size());
  EXPECT_NE(masked, before);
  EXPECT_EQ(masked[3], 0);  // the corner of the texture lies outside the mask

  const std::string alpha = puppet_test::SculptRes() + "alpha.png";
  // Naming the mask's file directly must give exactly the texture that the >DEFAULT word gives.
  ASSERT_EQ(VSK_SetAvatarAlphaChannel(byPath.Get(), alpha.c_str()), 0);
  EXPECT_EQ(Texture(byPath.Get()), masked);

  // Only the exact word names the data folder's mask.
  EXPECT_EQ(VSK_SetAvatarAlphaChannel(byLowerCase.Get(), ">default"), VSK_ERR_FILE);
  EXPECT_EQ(Texture(byLowerCase.Get()), before);
  // A null path fails with -1, before any file lookup.
  EXPECT_EQ(VSK_SetAvatarAlphaChannel(byLowerCase.Get(), nullptr), -1);
  // An image without its grid: the loaded image is released, the texture kept.
  const std::filesystem::path lone = puppet_test::ScratchFolder() / "x.png";
  std::filesystem::copy_file(alpha, lone);
  EXPECT_EQ(VSK_SetAvatarAlphaChannel(byLowerCase.Get(), lone.string().c_str()),
            SCULPT_ERR_ALPHA_GRID);
  EXPECT_EQ(Texture(byLowerCase.Get()), before);
}

TEST(AvatarAlpha, MaskFromMemoryLeavesTheCallersImage) {
  Sample();
  common::TOwnedModel fromFile = AvatarCopy(), fromMemory = AvatarCopy();
  ASSERT_EQ(VSK_SetAvatarAlphaChannel(fromFile.Get(), ">DEFAULT"), 0);

  VSK_IMAGEHANDLE alpha = VSK_NO_IMAGE;
  ASSERT_EQ(
      VSK_LoadImageFromFileWithAlpha(&alpha, (puppet_test::SculptRes() + "alpha.png").c_str()),
      VSK_OK);
  std::vector<TPointi> grid;
  // The mask's grid is read as 66 integer points and widened to floats for the buffer form of the
  // call.
  ASSERT_EQ(ReadGridFile(puppet_test::SculptRes() + "alpha.grd", grid, 66), 0);
  TPointf points[66];
  for (int i = 0; i < 66; ++i) points[i] = {float(grid[i].x), float(grid[i].y)};
  // Snapshot of the caller's pixels, compared after the call to show the mask image is only read.
  const std::vector<uint8_t> callers = Pixels(alpha);
  ASSERT_EQ(VSK_SetAvatarAlphaChannelFromBuffer(fromMemory.Get(), alpha, points), 0);
  EXPECT_EQ(Pixels(alpha), callers);
  EXPECT_EQ(Texture(fromMemory.Get()), Texture(fromFile.Get()));
  // Null points fail with -1; the caller still owns the image and frees it next.
  EXPECT_EQ(VSK_SetAvatarAlphaChannelFromBuffer(fromMemory.Get(), alpha, nullptr), -1);
  VSK_FreeImage(alpha);
}

TEST(AvatarColour, TextureMovesPartWayAndTheRestIsReturned) {
  Sample();
  common::TOwnedModel half = AvatarCopy(), byDefault = AvatarCopy(), whole = AvatarCopy();
  const std::vector<uint8_t> before = Texture(half.Get());
  int32_t d[3] = {}, dDefault[3] = {}, dWhole[3] = {};
  // A dark, reddish correction colour as 8-bit Lab.
  ASSERT_EQ(VSK_GetAvatarColorCorrectionEx(half.Get(), 90, 150, 140, &d[0], &d[1], &d[2], 0.5f), 0);
  ASSERT_EQ(VSK_GetAvatarColorCorrection(byDefault.Get(), 90, 150, 140, &dDefault[0], &dDefault[1],
                                         &dDefault[2]),
            0);
  ASSERT_EQ(VSK_GetAvatarColorCorrectionEx(whole.Get(), 90, 150, 140, &dWhole[0], &dWhole[1],
                                           &dWhole[2], 1.0f),
            0);
  EXPECT_NE(Texture(half.Get()), before);
  EXPECT_EQ(Texture(byDefault.Get()), Texture(half.Get()));
  EXPECT_EQ(std::vector<int32_t>(d, d + 3), std::vector<int32_t>(dDefault, dDefault + 3));
  EXPECT_NE(d[0], 0);
  // The whole correction on the texture leaves nothing for the layers.
  EXPECT_EQ(std::vector<int32_t>(dWhole, dWhole + 3), std::vector<int32_t>(3, 0));
  // A missing output fails in vnr_lib and leaves the texture alone.
  const std::vector<uint8_t> corrected = Texture(half.Get());
  // Only the first output pointer is null, yet the call fails and the corrected texture stays as
  // it was.
  EXPECT_EQ(VSK_GetAvatarColorCorrection(half.Get(), 90, 150, 140, nullptr, &d[1], &d[2]), -1);
  EXPECT_EQ(Texture(half.Get()), corrected);
  // Handle -3 names no model and gives SCULPT_ERR_BAD_HANDLE.
  EXPECT_EQ(VSK_GetAvatarColorCorrection(-3, 90, 150, 140, &d[0], &d[1], &d[2]),
            SCULPT_ERR_BAD_HANDLE);
}

}  // namespace
}  // namespace puppet
