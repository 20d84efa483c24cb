// The wrinkle pictures as the avatar library prepares them for a face: cut
// into a frame of the texture's size around their grid, turned into Lab
// through the table, and for a left or right muscle faded to its half. A
// picture holds both sides' furrows, or (named "..._L.png" or "..._R.png")
// only its own side's, so that the other side's never show through the
// halving's fade; the half a side keeps still holds its furrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "data_readers.h"
#include "muscles_reader.h"
#include "sculptlib/sculptlib.h"
#include "vnr_lib/vnr_lib.h"

namespace datatest {
namespace {

constexpr int kTexture = 256;
// Columns this far from the centre line are beyond the halving's fade.
constexpr int kFade = 17;
// The wrinkle pictures muscles.xml names.
constexpr size_t kPictures = 11;

// Darkest lightness byte of the frame's left and right halves, and of the
// columns of each half beyond the halving's fade.
struct Darkest {
  std::array<int, 2> half{255, 255}, beyondFade{255, 255};
};

// The image's bytes, three a pixel (for a Lab image: L, a, b).
std::vector<uint8_t> BytesOf(VSK_IMAGEHANDLE image) {
  int32_t bytes = 0;
  VSK_GetImageBufferSize(image, &bytes, VSK_MODE_RGB24);
  std::vector<uint8_t> px(bytes);
  VSK_SaveImageToBuffer(image, px.data(), VSK_MODE_RGB24);
  return px;
}

Darkest DarkestOf(VSK_IMAGEHANDLE lab) {
  int32_t w = 0, h = 0;
  VSK_GetImageWidth(lab, &w);
  VSK_GetImageHeight(lab, &h);
  const std::vector<uint8_t> px = BytesOf(lab);
  Darkest d;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int l = px[(size_t(y) * w + x) * 3], side = x < w / 2 ? 0 : 1;
      d.half[side] = std::min(d.half[side], l);
      if (std::abs(2 * x + 1 - w) > 2 * kFade) d.beyondFade[side] = std::min(d.beyondFade[side], l);
    }
  }
  return d;
}

// The byte offset of the darkest texel (least lightness) of a Lab frame's
// bytes; its a and b bytes follow it.
size_t DarkestTexel(const std::vector<uint8_t> &px) {
  size_t darkest = 0;
  for (size_t i = 0; i < px.size(); i += 3) {
    if (px[i] < px[darkest]) darkest = i;
  }
  return darkest;
}

// The names of the wrinkle pictures muscles.xml names.
std::set<std::string> PictureNames() {
  std::set<std::string> pictures;
  const auto defs = ReadMuscles(Folder() + "../muscles/muscles.xml");
  if (!defs) return pictures;
  for (const MuscleDefinition &d : *defs) {
    if (!d.furrows.empty()) pictures.insert(d.furrows);
  }
  return pictures;
}

// A wrinkle picture cut into the texture-sized frame around its grid and
// turned into Lab, as the avatar library prepares it (the caller frees it);
// VSK_NO_IMAGE when it cannot be read.
VSK_IMAGEHANDLE LabFrameOf(const std::string &name) {
  VSK_IMAGEHANDLE picture = VSK_NO_IMAGE, frame = VSK_NO_IMAGE;
  const auto grid = ReadGrid("../furrows/" + name.substr(0, name.rfind('.')) + ".grd");
  if (!grid || grid->size() != 66u ||
      VSK_LoadImageFromFileWithAlpha(&picture, (Folder() + "../furrows/" + name).c_str()) != VSK_OK)
    return VSK_NO_IMAGE;
  TPointi points[66], framePoints[66];
  for (int i = 0; i < 66; ++i) points[i] = {int32_t((*grid)[i].x), int32_t((*grid)[i].y)};
  if (VSK_ExtractFaceFrame(picture, points, &frame, framePoints, kTexture, kTexture) != SCULPT_OK)
    frame = VSK_NO_IMAGE;
  else
    VNR_RGBToLab_C4RI_buf(frame);
  VSK_FreeImage(picture);
  return frame;
}

// Runs `check` on every wrinkle picture muscles.xml names, prepared by
// LabFrameOf, with the Lab table loaded.
void ForEachLabPicture(const std::function<void(const std::string &, VSK_IMAGEHANDLE)> &check) {
  ASSERT_EQ(VNR_InitRGBLab_buf(Folder().c_str()), 0);
  const std::set<std::string> pictures = PictureNames();
  EXPECT_EQ(pictures.size(), kPictures);
  for (const std::string &name : pictures) {
    SCOPED_TRACE(name);
    VSK_IMAGEHANDLE frame = LabFrameOf(name);
    EXPECT_NE(frame, VSK_NO_IMAGE);
    if (frame == VSK_NO_IMAGE) continue;
    check(name, frame);
    VSK_FreeImage(frame);
  }
  VNR_FreeRGBLab_buf();
}

TEST(WrinklePictures, KeepTheirSideThroughTheHalving) {
  ForEachLabPicture([](const std::string &name, VSK_IMAGEHANDLE frame) {
    // Sides that hold furrows: 0 left, 1 right.
    std::vector<int> drawn = name.ends_with("_L.png")   ? std::vector<int>{0}
                             : name.ends_with("_R.png") ? std::vector<int>{1}
                                                        : std::vector<int>{0, 1};
    const Darkest both = DarkestOf(frame);
    for (const int side : {0, 1}) {
      if (std::count(drawn.begin(), drawn.end(), side)) {
        EXPECT_LT(both.half[side], 115) << "furrows on side " << side;
      } else {
        EXPECT_GE(both.beyondFade[side], 127) << "no furrow on side " << side;
      }
    }
    for (const int side : drawn) {
      VSK_IMAGEHANDLE half = VSK_NO_IMAGE;
      VSK_CreateEmptyImage(&half);
      VSK_CopyImage(frame, half);
      VNR_HalfImage(half, side);  // 0 for a name ending in 'L'
      const Darkest kept = DarkestOf(half);
      EXPECT_EQ(kept.half[side], both.half[side]) << "side " << side;
      EXPECT_EQ(kept.beyondFade[1 - side], 128) << "side " << side;
      VSK_FreeImage(half);
    }
  });
}

// The engine darkens every skin alike and only scales its chroma, by
// 1 + (byte - 128) / 140 at full strength: at the darkest texel of each
// fold the chroma bytes ask for a clearly warmer shadow, or on a pale face,
// whose chroma is small, the fold reads grey.
TEST(WrinklePictures, ShadowsAreMoreSaturated) {
  ForEachLabPicture([](const std::string &, VSK_IMAGEHANDLE frame) {
    const std::vector<uint8_t> px = BytesOf(frame);
    const size_t darkest = DarkestTexel(px);
    EXPECT_GE(px[darkest + 1], 134) << "red-green factor at least 1.04";
    EXPECT_GE(px[darkest + 2], 142) << "yellow-blue factor at least 1.1";
  });
}

// The folds over and between the brows are soft skin creases, not drawn
// strokes or bars: their darkest texel darkens by at most about 0.08 of
// full lightness. Their shadow warms toward red at least as much as toward
// yellow, or on a pale forehead, whose chroma is nearly nothing, it reads
// olive-grey; and its chroma rises by a factor of at most about 1.14, or
// on a ruddy forehead the crease reads as a red stroke.
TEST(WrinklePictures, BrowFoldsAreSoftAndWarm) {
  // The least lightness byte of a soft crease. A lightness change c is
  // drawn as the byte 128 + c / 0.72 * 200: -0.08 as about 106, less a byte
  // for the rounding through the Lab table.
  constexpr int kSoftest = 105;
  // The most red-green chroma byte of a soft crease's shadow: the factor
  // 1 + (byte - 128) / 140.
  constexpr int kMostRed = 148;
  int folds = 0;
  ForEachLabPicture([&](const std::string &name, VSK_IMAGEHANDLE frame) {
    if (!IsBrowFold(name)) return;
    ++folds;
    const std::vector<uint8_t> px = BytesOf(frame);
    const size_t darkest = DarkestTexel(px);
    EXPECT_GE(int(px[darkest]), kSoftest) << "a soft crease";
    EXPECT_GE(int(px[darkest + 1]), int(px[darkest + 2])) << "warmer toward red than toward yellow";
    EXPECT_LE(int(px[darkest + 1]), kMostRed) << "not a red stroke";
  });
  EXPECT_GT(folds, 0) << "no brow fold among the pictures";
}

}  // namespace
}  // namespace datatest
