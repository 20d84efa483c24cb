// VSK_RenderModelToImage on a hand-built model: one face quad, a socket
// quad behind it and a teeth quad, rendered frontally.
#include <gtest/gtest.h>

#include "mouth.h"
#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

constexpr int32_t kSize = 64;

// A square quad from (-s, -s) to (s, s) around the picture's centre at depth z,
// u right and v up over the whole texture.
TRegion Square(float s, float z) {
  TRegion r;
  const float cy = -kCameraOffsetY;
  r.vertices = {{-s, cy - s, z}, {s, cy - s, z}, {s, cy + s, z}, {-s, cy + s, z}};
  r.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  r.quads = {TQuad{{0, 1, 2, 3}}};
  r.textureQuads = r.quads;
  return r;
}

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibrary();
    VSK_BeginRendering(kSize, kSize);
    ASSERT_EQ(VSK_InitModel(&handle_, 0), SCULPT_OK);
    model_ = FindModel(handle_);
    model_->regions.resize(8);
    // Face: a square covering about the middle half of the picture, with the
    // mouth vertices folded onto one point so the inner mouth has no area.
    model_->regions[0] = Square(2, 0);
    model_->regions[0].vertices.resize(kMouthCentreVertexA + 1, TVector3f{0, 0, -5});
    State().innerMouthRing.assign(kInnerMouthRingLength, 4);
    model_->regions[5] = Square(3, -1);
    // Texture: top half red; below it clear black (the socket shows there),
    // then opaque black (a dark pupil, which stays).
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        uint8_t *p = &px[(y * 16 + x) * 4];
        p[0] = y < 8 ? 255 : 0, p[1] = 0, p[2] = 0;
        if (y >= 8 && y < 12) p[3] = 0;
      }
    }
    texture_ = MakeImage(16, 16, px, VSK_MODE_RGBA32);
    VSK_SetModelTexture(handle_, texture_);
    socket_ = MakeImage(4, 4, {0, 255, 0, 200});
    teeth_ = MakeImage(4, 4, {255, 255, 255, 128});
    model_->socketImage = socket_;
    model_->upperTeethImage = teeth_;
    model_->lowerTeethImage = teeth_;
    VSK_CreateEmptyImage(&out_);
  }
  void TearDown() override {
    for (VSK_IMAGEHANDLE i : {texture_, socket_, teeth_, out_}) VSK_FreeImage(i);
    State().innerMouthRing.clear();
    ResetLibrary();
  }

  std::array<uint8_t, 4> At(int x, int y) const {
    const auto px = Pixels(out_, VSK_MODE_RGBA32);
    const uint8_t *p = &px[(size_t(y) * kSize + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  TModelHandle handle_ = -1;
  TModel *model_ = nullptr;
  VSK_IMAGEHANDLE texture_ = VSK_NO_IMAGE, socket_ = VSK_NO_IMAGE, teeth_ = VSK_NO_IMAGE,
                  out_ = VSK_NO_IMAGE;
};

using Rgba = std::array<uint8_t, 4>;

TEST_F(Render, UprightLayersAndEmptyBackground) {
  ASSERT_EQ(VSK_RenderModelToImage(handle_, out_), SCULPT_OK);
  ASSERT_EQ(Width(out_), kSize);
  ASSERT_EQ(Height(out_), kSize);
  VSK_IMAGEMODE mode = VSK_MODE_GREY8;
  VSK_GetImageMode(out_, &mode);
  EXPECT_EQ(mode, VSK_MODE_RGBA32);
  EXPECT_EQ(At(1, 1), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(At(kSize - 1, kSize - 1), (Rgba{0, 0, 0, 0}));
  // The texture's top (v near 1) is drawn at the top of the picture.
  EXPECT_EQ(At(32, 28), (Rgba{255, 0, 0, 255}));
  // Where the face left nothing the socket layer shows, alpha included; an
  // opaque black texel is drawn face and keeps the socket hidden.
  EXPECT_EQ(At(32, 36), (Rgba{0, 255, 0, 200}));
  EXPECT_EQ(At(32, 46), (Rgba{0, 0, 0, 255}));
  // The socket reaches beyond the face and shows there too.
  const Rgba rim = At(32, 8);
  EXPECT_EQ(rim[1], 255);
  // Region 7 was rebuilt: one fan triangle per ring entry.
  EXPECT_EQ(model_->regions[7].quads.size(), size_t(kInnerMouthRingLength));
}

TEST_F(Render, LibraryTeethBlendOverTheSocket) {
  model_->regions[3] = Square(1, 0.5f);
  VSK_ChooseTeethTextures(handle_, false);
  ASSERT_EQ(VSK_RenderModelToImage(handle_, out_), SCULPT_OK);
  const Rgba p = At(32, 38);
  const float a = 128.0f / 255;
  EXPECT_EQ(p[0], static_cast<uint8_t>(255 * a));
  EXPECT_EQ(p[1], static_cast<uint8_t>(255 * a + 255 * (1 - a)));
  EXPECT_EQ(p[3], 200);  // the socket's alpha stays
}

TEST_F(Render, TexturesOfOtherModesAreReadAsRgba) {
  // The socket as RGB: read with alpha 255, as the same RGBA image.
  const VSK_IMAGEHANDLE rgbSocket =
      MakeImage(4, 4, std::vector<uint8_t>(4 * 4 * 3, 90), VSK_MODE_RGB24);
  const VSK_IMAGEHANDLE rgbaSocket = MakeImage(4, 4, {90, 90, 90, 255});
  model_->socketImage = rgbaSocket;
  ASSERT_EQ(VSK_RenderModelToImage(handle_, out_), SCULPT_OK);
  const auto expected = Pixels(out_, VSK_MODE_RGBA32);
  model_->socketImage = rgbSocket;
  ASSERT_EQ(VSK_RenderModelToImage(handle_, out_), SCULPT_OK);
  EXPECT_EQ(Pixels(out_, VSK_MODE_RGBA32), expected);
  EXPECT_EQ(At(32, 36), (Rgba{90, 90, 90, 255}));
  VSK_FreeImage(rgbSocket);
  VSK_FreeImage(rgbaSocket);
}

TEST_F(Render, IncompleteModelsAreRefused) {
  model_->regions.resize(7);
  EXPECT_EQ(VSK_RenderModelToImage(handle_, out_), SCULPT_ERR_MODEL_INCOMPLETE);
  model_->regions.resize(8);
  model_->regions[5].quads[0].v[2] = 99;
  EXPECT_EQ(VSK_RenderModelToImage(handle_, out_), SCULPT_ERR_MODEL_INCOMPLETE);
  model_->regions[5] = Square(3, -1);
  model_->regions[0].vertices.resize(300);
  EXPECT_EQ(VSK_RenderModelToImage(handle_, out_), SCULPT_ERR_MODEL_INCOMPLETE);
}

TEST_F(Render, SizeZeroGivesAnEmptyImageAndPerspectiveZeroStillRenders) {
  VSK_BeginRendering(0, 0);
  ASSERT_EQ(VSK_RenderModelToImage(handle_, out_), SCULPT_OK);
  EXPECT_EQ(Width(out_), 0);
  VSK_BeginRendering(kSize, kSize);
  model_->perspective = 0;
  ASSERT_EQ(VSK_RenderModelToImage(handle_, out_), SCULPT_OK);
  EXPECT_EQ(Width(out_), kSize);
  EXPECT_EQ(VSK_EndRendering(), SCULPT_OK);
}

}  // namespace
