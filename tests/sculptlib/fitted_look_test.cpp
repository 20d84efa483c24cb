// The look of a rendered head: seen frontally, turned 30 degrees either way
// or tilted up 15, with the mouth closed, opened or smiling, the head must
// show no background through the face (at the mouth corners, along the
// lips) and no piece of skin apart from the face. Checked on the sample
// photo's fitted head and on the generated base heads with a noise texture.
// Writes the renderings as PNG files into the build tree
// (test-output/sculptlib/look/).
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "neutral_head.h"
#include "open_mouth.h"
#include "sample_photo.h"
#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

constexpr int32_t kSize = 512;
// The alpha of a rendering is the face's share over the background it is
// composited on: at or above kOpaque the face dominates the pixel, at or
// below kFaint the background shows all but unchanged.
constexpr uint8_t kOpaque = 128;
constexpr uint8_t kFaint = 8;

struct Look {
  int holes = 0;   // pixels where the background dominates inside the face's outline
  int pieces = 0;  // 8-connected pieces of the drawn pixels (alpha above kFaint)
};

// Measures an RGBA rendering of kSize x kSize. The outline is the outer
// contour of the opaque pixels: everything the background cannot reach from
// the picture's border without crossing one.
Look Measure(const std::vector<uint8_t> &rgba) {
  const auto alpha = [&](int x, int y) { return rgba[(size_t(y) * kSize + x) * 4 + 3]; };
  std::vector<uint8_t> outside(size_t(kSize) * kSize, 0), seen(outside.size(), 0);
  std::deque<std::pair<int, int>> queue;
  for (int i = 0; i < kSize; ++i) {
    queue.insert(queue.end(), {{i, 0}, {i, kSize - 1}, {0, i}, {kSize - 1, i}});
  }
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
    uint8_t &o = outside[size_t(y) * kSize + x];
    if (o || alpha(x, y) >= kOpaque) continue;
    o = 1;
    queue.insert(queue.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  Look look;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const size_t i = size_t(y) * kSize + x;
      look.holes += alpha(x, y) < kOpaque && !outside[i];
      if (alpha(x, y) <= kFaint || seen[i]) continue;
      ++look.pieces;
      seen[i] = 1;
      queue.push_back({x, y});
      while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
            uint8_t &s = seen[size_t(ny) * kSize + nx];
            if (s || alpha(nx, ny) <= kFaint) continue;
            s = 1;
            queue.push_back({nx, ny});
          }
        }
      }
    }
  }
  return look;
}

TEST(LookMeasure, FindsHolesAndStrayPieces) {
  std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4, 0);
  const auto paint = [&](int x0, int y0, int x1, int y1, uint8_t a) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) rgba[(size_t(y) * kSize + x) * 4 + 3] = a;
    }
  };
  paint(100, 100, 300, 300, 255);
  EXPECT_EQ(Measure(rgba).holes, 0);
  EXPECT_EQ(Measure(rgba).pieces, 1);
  paint(150, 150, 160, 152, 40);  // a faint crack inside
  paint(0, 200, 100, 201, 40);    // a faint rim reaching the border is outside
  EXPECT_EQ(Measure(rgba).holes, 20);
  EXPECT_EQ(Measure(rgba).pieces, 1);
  paint(320, 100, 322, 300, 30);  // a faint sliver apart from the face
  EXPECT_EQ(Measure(rgba).holes, 20);
  EXPECT_EQ(Measure(rgba).pieces, 2);
}

// How a case makes its head: the sample fitted with its own expression (a
// smile with the mouth open) or made to fit a closed neutral head, or one
// of the four base heads with a noise texture.
enum class Head { kSampleOwn, kSampleNeutral, kBase0, kBase1, kBase2, kBase3 };

struct Case {
  const char *name;
  Head head;
  bool openMorph;  // the jaw dropped further by a morph (fitted heads only)
  std::array<float, 3> angles;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

constexpr std::array<float, 3> kFrontal{0, 0, 0}, kLeft{0, -30, 0}, kRight{0, 30, 0},
    kUp{-15, 0, 0};

// The heads, made once for the whole table.
class Heads {
 public:
  TModelHandle Get(Head head) {
    auto found = models_.find(head);
    if (found != models_.end()) return found->second;
    TModelHandle handle = -1;
    if (head == Head::kSampleOwn || head == Head::kSampleNeutral) {
      const SamplePhoto &sample = Sample();
      if (sample.image == VSK_NO_IMAGE) return -1;
      VSK_InitModel(&handle, 0);
      const bool neutral = head == Head::kSampleNeutral;
      EXPECT_EQ(VSK_CreateModelFromPhotoEx(handle, sample.image, sample.points.data(), 0, nullptr,
                                           neutral, neutral),
                SCULPT_OK);
    } else {
      handle = MakeBaseHeadModel(int(head) - int(Head::kBase0), true);
      VSK_IMAGEHANDLE noise = NoiseImage(256, 256, 7, true);
      VSK_SetModelTexture(handle, noise);
      VSK_FreeImage(noise);
    }
    return models_[head] = handle;
  }

 private:
  std::map<Head, TModelHandle> models_;
};

class HeadLook : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    ResetLibrary();
    ready_ = LoadGeneratedDataFolder();
    heads_ = new Heads;
  }
  static void TearDownTestSuite() {
    delete heads_;
    ResetLibrary();
  }
  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "the generated data folder is missing";
    VSK_BeginRendering(kSize, kSize);
  }

  static bool ready_;
  static Heads *heads_;
};
bool HeadLook::ready_ = false;
Heads *HeadLook::heads_ = nullptr;

void Save(VSK_IMAGEHANDLE image, const std::string &name) {
  const auto folder =
      std::filesystem::path(MASQUER_BINARY_DIR) / "test-output" / "sculptlib" / "look";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(VSK_SaveImageToFile(image, (folder / (name + ".png")).c_str()), VSK_OK);
}

TEST_P(HeadLook, NoBackgroundInsideTheFaceAndNoStrayPieces) {
  const Case &c = GetParam();
  const TModelHandle model = heads_->Get(c.head);
  if (model < 0) GTEST_SKIP() << "the sample photo's face was not found";
  // The pose and the morph go on a copy, so the table's heads stay as made.
  TModelHandle posed = -1, morph = -1;
  VSK_InitModel(&posed, 0);
  ASSERT_EQ(VSK_CopyModel(model, posed), SCULPT_OK);
  if (c.openMorph) {
    ASSERT_EQ(demo::MakeOpenMouthMorph(model, &morph), SCULPT_OK);
    ASSERT_EQ(VSK_ApplyMorph(posed, morph, 1.0f), SCULPT_OK);
  }
  ASSERT_EQ(VSK_RotateModel(posed, c.angles[0], c.angles[1], c.angles[2]), SCULPT_OK);
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&image);
  ASSERT_EQ(VSK_RenderModelToImage(posed, image), SCULPT_OK);
  Save(image, c.name);
  const Look look = Measure(Pixels(image, VSK_MODE_RGBA32));
  EXPECT_EQ(look.holes, 0) << "pixels of background inside the face";
  EXPECT_EQ(look.pieces, 1) << "pieces of drawn pixels";
  VSK_FreeImage(image);
  VSK_FreeModel(posed);
  if (morph >= 0) VSK_FreeModel(morph);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, HeadLook,
    ::testing::Values(Case{"neutralFrontal", Head::kSampleNeutral, false, kFrontal},
                      Case{"neutralLeft", Head::kSampleNeutral, false, kLeft},
                      Case{"neutralRight", Head::kSampleNeutral, false, kRight},
                      Case{"neutralUp", Head::kSampleNeutral, false, kUp},
                      Case{"openFrontal", Head::kSampleNeutral, true, kFrontal},
                      Case{"openLeft", Head::kSampleNeutral, true, kLeft},
                      Case{"openRight", Head::kSampleNeutral, true, kRight},
                      Case{"openUp", Head::kSampleNeutral, true, kUp},
                      Case{"smileFrontal", Head::kSampleOwn, false, kFrontal},
                      Case{"smileLeft", Head::kSampleOwn, false, kLeft},
                      Case{"smileRight", Head::kSampleOwn, false, kRight},
                      Case{"smileUp", Head::kSampleOwn, false, kUp},
                      Case{"smileOpenFrontal", Head::kSampleOwn, true, kFrontal},
                      Case{"smileOpenLeft", Head::kSampleOwn, true, kLeft},
                      Case{"smileOpenRight", Head::kSampleOwn, true, kRight},
                      Case{"smileOpenUp", Head::kSampleOwn, true, kUp},
                      Case{"noiseCloseNeutralLeft", Head::kBase0, false, kLeft},
                      Case{"noiseCloseNeutralUp", Head::kBase0, false, kUp},
                      Case{"noiseOpenNeutralFrontal", Head::kBase1, false, kFrontal},
                      Case{"noiseOpenNeutralLeft", Head::kBase1, false, kLeft},
                      Case{"noiseOpenNeutralRight", Head::kBase1, false, kRight},
                      Case{"noiseCloseSmileRight", Head::kBase2, false, kRight},
                      Case{"noiseOpenSmileLeft", Head::kBase3, false, kLeft},
                      Case{"noiseOpenSmileUp", Head::kBase3, false, kUp}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
