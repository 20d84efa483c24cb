// The host's parts on their own: streams, numbered names, key names, world
// copies, value conversions and scene errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "builtin_animation.h"
#include "effect_host/services.h"
#include "numbered_names.h"
#include "param_values.h"
#include "puppet_lib/puppet_lib.h"
#include "scene.h"
#include "session_state.h"
#include "streams.h"
#include "visagekit/feature_points.h"
#include "vnr_lib/vnr_lib.h"
#include "worlds.h"

namespace mqhost {
namespace {

TEST(Stream, InterpolatesLinearlyAndHoldsOutsideTheKeys) {
  // The stream has two components and is kept as keys; a stream made with false keeps one value
  // however it is set.
  Stream s(2, true);
  // With no keys, the constant holds at every time.
  s.SetConstant({5, 6});
  EXPECT_EQ(s.At(100), (StreamValue{5, 6}));
  // Keys are put in out of order, and the stream orders them by time: 0, 10, 20.
  s.PutKey(10, {10, -10});
  s.PutKey(0, {0, 0});
  s.PutKey(20, {10, 30});
  const struct {
    double ticks, x, y;
  } cases[] = {{-5, 0, 0}, {0, 0, 0}, {2.5, 2.5, -2.5}, {10, 10, -10}, {15, 10, 10}, {99, 10, 30}};
  for (const auto &c : cases) {
    EXPECT_DOUBLE_EQ(s.At(c.ticks)[0], c.x) << c.ticks;
    EXPECT_DOUBLE_EQ(s.At(c.ticks)[1], c.y) << c.ticks;
  }
  // InsertKey returns the key's index; a time that already has a key leaves that key as it is.
  EXPECT_EQ(s.InsertKey(10), 1) << "an existing key is kept";
  // A new key at 5 lands at index 1 with the value interpolated there, {5,-5}, making four keys.
  EXPECT_EQ(s.InsertKey(5), 1);
  EXPECT_EQ(s.keys()[1].value, (StreamValue{5, -5}));
  // SetAt at a time that has a key changes that key's value without adding a key.
  s.SetAt(5, {1, 1});
  EXPECT_EQ(s.keys().size(), 4u);
  Stream fixed(1, false);
  // Without keys, SetAt at any time sets the single value.
  fixed.SetAt(3, {7});
  EXPECT_TRUE(fixed.keys().empty());
  EXPECT_EQ(fixed.At(0)[0], 7);
}

TEST(NumberedNames, FormatsOneNumberAndRefusesOtherPatterns) {
  // Width and zero padding are honoured: 7 with %04d becomes 0007.
  EXPECT_EQ(FormatNumbered("f%04d.png", 7), "f0007.png");
  // %% is a literal percent sign and does not count as the one number.
  EXPECT_EQ(FormatNumbered("f%d_100%%.png", 12345), "f12345_100%.png");
  EXPECT_EQ(FormatNumbered("%3d", 5), "  5");
  // Each refused pattern has no %d, two of them, another conversion, a lone %, or a zero-padded
  // width of 12.
  for (const char *bad : {"f.png", "%d%d", "%s", "%04x", "%", "%012d"})
    EXPECT_THROW(FormatNumbered(bad, 1), std::runtime_error) << bad;
  // Negative numbers are refused too.
  EXPECT_THROW(FormatNumbered("%d", -1), std::runtime_error);
}

TEST(KeyNames, LettersAndBracketsUseTheirCapsOthersTheirCharacter) {
  const struct {
    const char *name;
    // Letters and brackets map to their upper-case character code with the top bit 0x80000000 set,
    // so 'q' and 'Q' give one code. Other characters give their own code, and hex or decimal
    // numbers are taken as the code itself.
    uint32_t code;
  } cases[] = {{"W", 0x80000057}, {"q", 0x80000051}, {"[", 0x8000005B},
               {"]", 0x8000005D}, {",", 0x2C},       {"-", 0x2D},
               {"*", 0x2A},       {"+", 0x2B},       {"0x80000044", 0x80000044},
               {"44", 44}};
  for (const auto &c : cases)
    EXPECT_EQ(static_cast<uint32_t>(KeyCodeFromName(c.name)), c.code) << c.name;
  // An empty name, a multi-letter name, '0x' with no digits and a number followed by letters all
  // throw.
  for (const char *bad : {"", "F1", "0x", "12a"})
    EXPECT_THROW(KeyCodeFromName(bad), std::runtime_error) << bad;
}

TEST(Worlds, KeepArgbOrderAndCopyTheOverlapThroughRowBytes) {
  // The pixels are given as RGBA bytes 1 to 16, row after row.
  Image img{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
  // Padding 8 makes the row bytes 2 x 4 + 8 = 16.
  World w(img, 8);
  EXPECT_EQ(w.def().rowbytes, 16);
  // The world holds ARGB: the first pixel's alpha is its fourth byte, 4, and its red is its first,
  // 1.
  EXPECT_EQ(w.def().data[0].alpha, 4);
  EXPECT_EQ(w.def().data[0].red, 1);
  EXPECT_EQ(w.ToImage().rgba, img.rgba);
  // A blank 3 x 3 world with 4 bytes of row padding.
  World big(3, 3, 4);
  // The rectangle is left, top, right, bottom: the 2 x 2 area from (1,1) to (3,3).
  PF_Rect to{1, 1, 3, 3};
  // A null source rectangle copies the whole source.
  ASSERT_EQ(CopyWorld(&w.def(), &big.def(), nullptr, &to), PF_Err_NONE);
  Image out = big.ToImage();
  // Pixel (1,1) takes the red of the source's first pixel, 1, and pixel (2,2) takes the alpha of
  // its last, 16; pixel (0,0) stays 0.
  EXPECT_EQ(out.rgba[(1 * 3 + 1) * 4], 1);
  EXPECT_EQ(out.rgba[(2 * 3 + 2) * 4 + 3], 16);
  EXPECT_EQ(out.rgba[0], 0);
  // This area runs to 4, past the 3-pixel-wide destination, so the copy is refused; a null source
  // is refused as well.
  PF_Rect outside{2, 2, 4, 4};
  EXPECT_EQ(CopyWorld(&w.def(), &big.def(), nullptr, &outside), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(CopyWorld(nullptr, &big.def(), nullptr, nullptr), PF_Err_BAD_CALLBACK_PARAM);
}

TEST(Worlds, SizesBeyondTheLimitsAreRefusedBeforeAnyAllocation) {
  const struct {
    int32_t width, height, padding;
  } cases[] = {
      {kMaxSide + 1, 1, 0}, {1, kMaxSide + 1, 0},      {-1, 4, 0}, {4, -1, 0}, {20000, 20000, 0},
      {1, 1, -4},           {1, 1, kMaxRowPadding + 4}};
  for (const auto &c : cases)
    EXPECT_THROW(World(c.width, c.height, c.padding), std::runtime_error)
        << c.width << " x " << c.height;
  // The widest row and the largest padding together are accepted, giving 4 x kMaxSide +
  // kMaxRowPadding bytes.
  EXPECT_EQ(World(kMaxSide, 1, kMaxRowPadding).def().rowbytes, 4 * kMaxSide + kMaxRowPadding);
}

TEST(ParamValues, RoundTripFixedPointAndClampColours) {
  PF_ParamDef def{};
  def.param_type = PF_Param_POINT;
  // Points are 16.16 fixed point: 1.5 x 65536 = 98304 and -0.25 x 65536 = -16384. TakeValue turns
  // them back exactly.
  FillValue(def, {1.5, -0.25});
  EXPECT_EQ(def.u.td.x_value, 98304);
  EXPECT_EQ(def.u.td.y_value, -16384);
  EXPECT_EQ(TakeValue(def), (StreamValue{1.5, -0.25}));
  def.param_type = PF_Param_COLOR;
  // Colours take alpha first, then red, green and blue, clamped to 0 to 255 and rounded: 300 gives
  // 255, -4 gives 0 and 127.5 gives 128.
  FillValue(def, {300, -4, 127.5, 9});
  EXPECT_EQ(def.u.cd.value.alpha, 255);
  EXPECT_EQ(def.u.cd.value.red, 0);
  EXPECT_EQ(def.u.cd.value.green, 128);
  def.param_type = PF_Param_ANGLE;
  FillValue(def, {1e9});
  EXPECT_EQ(def.u.ad.value, INT32_MAX) << "out-of-range angles saturate";
}

TEST(ParamValues, ValuesThatAreNotNumbersConvertToZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  PF_ParamDef def{};
  def.param_type = PF_Param_POINT;
  // A NaN coordinate becomes 0, while minus infinity saturates to INT32_MIN.
  FillValue(def, {nan, -inf});
  EXPECT_EQ(def.u.td.x_value, 0);
  EXPECT_EQ(def.u.td.y_value, INT32_MIN);
  def.param_type = PF_Param_COLOR;
  // In a colour, a NaN alpha becomes 0 and an infinite green clamps to 255.
  FillValue(def, {nan, nan, inf, 1});
  EXPECT_EQ(def.u.cd.value.alpha, 0);
  EXPECT_EQ(def.u.cd.value.green, 255);
  const struct {
    double in;
    int32_t out;
  } ints[] = {{nan, 0}, {1e30, INT32_MAX}, {-1e30, INT32_MIN}, {-2.7, -2}, {3.9, 3}};
  for (const auto &c : ints) EXPECT_EQ(SaturatedInt(c.in), c.out) << c.in;
  // IsFinite is false if any component is not finite.
  EXPECT_FALSE(IsFinite({1, nan, 0, 0}));
  EXPECT_TRUE(IsFinite({1, 2, 3, 4}));
}

TEST(MemorySuite, RefusesABlockThatCannotBeAllocated) {
  SessionState state;
  // The suites acquired below work on this state while the scope lives, so its memory map can be
  // checked afterwards.
  CurrentScope scope(&state);
  const void *table = nullptr;
  ASSERT_EQ(SuiteProvider().acquire_suite(kAEGPMemorySuite, kAEGPMemorySuiteVersion1, &table),
            PF_Err_NONE);
  const auto *memory = static_cast<const AEGP_MemorySuite1 *>(table);
  AEGP_MemHandle handle = nullptr;
  // SIZE_MAX bytes cannot be had, so the block is refused with an error code rather than an
  // exception.
  EXPECT_EQ(memory->AEGP_NewMemHandle(0, "huge", SIZE_MAX, AEGP_MemFlag_CLEAR, &handle),
            PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_TRUE(state.memory.empty()) << "a refused block leaves no handle behind";
  // An ordinary 8-byte block still works after the refusal.
  ASSERT_EQ(memory->AEGP_NewMemHandle(0, "small", 8, 0, &handle), PF_Err_NONE);
  EXPECT_EQ(memory->AEGP_FreeMemHandle(handle), PF_Err_NONE);
}

TEST(SceneFile, NamesWhatIsWrong) {
  // In order: no composition, a duration of 0, a layer with neither file nor sequence, a time
  // scale of 0, an unknown step kind, a three-letter appl_id, a row padding of 3, and 3000000
  // frames, too long for a 3000/1001 rate.
  const char *cases[] = {
      R"({"layers":[],"effect":{"plugin":"x","layer":"a"}})",
      R"({"composition":{"duration":0},"layers":[],"effect":{"plugin":"x","layer":"a"}})",
      R"({"composition":{},"layers":[{"name":"a"}],"effect":{"plugin":"x","layer":"a"}})",
      R"({"composition":{"frame_rate":{"scale":0,"step":1}},"layers":[],"effect":{"plugin":"x","layer":"a"}})",
      R"({"composition":{},"layers":[],"effect":{"plugin":"x","layer":"a"},"steps":[{"jump":1}]})",
      R"({"composition":{},"layers":[],"effect":{"plugin":"x","layer":"a"},"host":{"appl_id":"PPr"}})",
      R"({"composition":{},"layers":[],"effect":{"plugin":"x","layer":"a"},"host":{"row_padding":3}})",
      R"({"composition":{"frame_rate":{"scale":3000,"step":1001},"duration":3000000},"layers":[],"effect":{"plugin":"x","layer":"a"}})",
  };
  for (const char *text : cases)
    EXPECT_THROW(ParseScene(nlohmann::json::parse(text), "."), std::runtime_error) << text;
  Scene ok = ParseScene(
      nlohmann::json::parse(
          R"({"composition":{"frame_rate":{"scale":2997,"step":100},"duration":4},"layers":[],
                                "effect":{"plugin":"fx.so","layer":"a"},"steps":[{"key":"S","modifiers":["shift"],"frame":2}]})"),
      "/base");
  EXPECT_EQ(ok.time_scale, 2997u);
  EXPECT_EQ(ok.time_step, 100);
  // A relative plugin path is joined to the base folder.
  EXPECT_EQ(ok.plugin, "/base/fx.so");
  // Key 'S' gets its letter code with the top bit set, under the same rules as the key names.
  EXPECT_EQ(ok.steps[0].key_code, static_cast<int32_t>(0x80000053));
  EXPECT_EQ(ok.steps[0].modifiers, PF_Mod_SHIFT_KEY);
  EXPECT_EQ(ok.steps[0].frame, 2);
}

TEST(SceneFile, RefusesValuesOutOfRangeNamingTheField) {
  const nlohmann::json base = nlohmann::json::parse(
      R"({"composition":{"duration":3},"layers":[],"effect":{"plugin":"x","layer":"a"}})");
  const struct {
    const char *patch;
    const char *message;
  } cases[] = {
      {R"({"composition":{"width":-5}})",
       "composition.width must be a whole number from 0 to 30000, not -5"},
      {R"({"composition":{"height":2.5}})",
       "composition.height must be a whole number from 0 to 30000, not 2.5"},
      {R"({"composition":{"duration":2147483647}})",
       "composition.duration must be a whole number from 1 to 100000"},
      {R"({"composition":{"duration":1e30}})",
       "composition.duration must be a whole number from 1 to 100000, not 1e+30"},
      {R"({"composition":{"frame_rate":-30}})",
       "composition.frame_rate must be a whole number from 1 to 2147483647"},
      {R"({"composition":{"frame_rate":{"scale":30,"step":4294967296}}})",
       "composition.frame_rate.step must be"},
      {R"({"composition":{"frame_rate":{"scale":1,"step":1000000},"duration":3000}})",
       "composition.duration is too long for the time scale"},
      {R"({"layers":[{"name":"a","file":"a.png\u0000x"}]})",
       "layers[0].file must not hold a NUL character"},
      {R"({"layers":[{"name":"a","sequence":"a%d.png","first":-1}]})",
       "layers[0].first must be a whole number"},
      {R"({"layers":[{"name":"a"}]})", "layers[0] needs one of \"file\" and \"sequence\""},
      {R"({"effect":{"plugin":7}})", "effect.plugin must be text, not 7"},
      {R"({"steps":[{"press":"P","frame":-1}]})",
       "steps[0].frame must be a whole number from 0 to 2, not -1"},
      {R"({"steps":[{"about":true},{"press":"P","frame":1e30}]})",
       "steps[1].frame must be a whole number from 0 to 2"},
      {R"({"steps":[{"render":{"first":2147483647,"count":1}}]})", "steps[0].render.first must be"},
      {R"({"steps":[{"render":{"first":0,"count":-2}}]})", "steps[0].render.count must be"},
      {R"({"steps":[{"command":1099511627776}]})",
       "steps[0].command must be a whole number from 0 to 2147483647"},
      {R"({"steps":[{"command":-3}]})", "steps[0].command must be"},
      {R"({"steps":[{"key":"W","modifiers":"shift"}]})",
       "steps[0].modifiers must be a list, not \"shift\""},
      {R"({"steps":[{"key":"F1"}]})", "steps[0].key names no key: \"F1\""},
      {R"({"output":{"frames":["a"]}})", "output.frames must be text"},
      {R"({"dialogs":{"yes_no":[1]}})", "dialogs.yes_no[0] must be true or false, not 1"},
      {R"({"host":{"downsample":[1,-1]}})",
       "host.downsample[1] must be a whole number from 1 to 2147483647, not -1"},
      {R"({"host":{"downsample":[1]}})", "host.downsample must hold 2 values, not [1]"},
      {R"({"host":{"row_padding":2147483644}})",
       "host.row_padding must be a whole number from 0 to 4096"},
      {R"({"host":{"row_padding":1e30}})",
       "host.row_padding must be a whole number from 0 to 4096, not 1e+30"},
      {R"({"host":{"output_extra":[-17,0]}})",
       "host.output_extra[0] must be a whole number from 0 to 30000, not -17"},
      {R"({"host":{"output_extra":[0,2147483647]}})", "host.output_extra[1] must be"},
      {R"({"host":{"interrupt_checkouts":-1}})", "host.interrupt_checkouts must be"},
      {R"({"host":{"appl_id":"PPr"}})", "host.appl_id must have four characters"},
      {R"({"host":{"active_comp":"no"}})", "host.active_comp must be true or false"},
      {R"({"host":[]})", "host must be an object, not []"},
  };
  for (const auto &c : cases) {
    nlohmann::json doc = base;
    // merge_patch merges objects key by key and replaces arrays and scalars, so each patch changes
    // only the fields it names.
    doc.merge_patch(nlohmann::json::parse(c.patch));
    try {
      ParseScene(doc, ".");
      ADD_FAILURE() << "accepted " << c.patch;
    } catch (const std::runtime_error &e) {
      // rfind at position 0 checks that the message starts with the expected text, so a case may
      // give just the start.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace mqhost

namespace mqhost {
namespace {

TEST(BuiltinAnimation, AnimatesSmileJawAndTurnThenExportsAGif) {
  const struct {
    int32_t w, h;
    double gif_w, gif_h;
  } cases[] = {{640, 480, 320, 240}, {200, 101, 200, 101}, {1000, 3, 320, 1}};
  for (const auto &c : cases) {
    // The photo's path, its size and the effect's library path go in, and a whole scene comes out.
    Scene s = BuiltinAnimation("/p/face.jpg", c.w, c.h, "/b/Masquer.so");
    EXPECT_EQ(s.plugin, "/b/Masquer.so");
    EXPECT_EQ(s.layers.at(0).file, "/p/face.jpg");
    std::map<std::string, nlohmann::json> params;
    for (const ParamSetting &p : s.params) params[p.target] = p.value;
    EXPECT_EQ(params.at("Face Layer"), "photo");
    // Here the head is placed at the photo's centre: 320, 240 for a 640 x 480 photo.
    EXPECT_EQ(params.at("Coords"), nlohmann::json({c.w / 2.0, c.h / 2.0}));
    EXPECT_EQ(params.at("Template Width"), c.gif_w) << c.w;
    EXPECT_EQ(params.at("Template Height"), c.gif_h) << c.h;
    // Each animated parameter has at least three keys, starts and ends at 0, and has its last key
    // before the scene's final frame.
    for (const char *animated : {"Zygomatic maj L", "Zygomatic maj R", "Jaw open", "OY"}) {
      const auto &keys = params.at(animated).at("keys");
      ASSERT_GE(keys.size(), 3u) << animated;
      EXPECT_EQ(keys.front().at(1), 0) << animated;
      EXPECT_EQ(keys.back().at(1), 0) << animated << " comes back to rest";
      EXPECT_LT(keys.back().at(0).get<int>(), s.frames);
    }
    // The scene renders the frames first, then presses 'Export to GIF...'.
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].kind, StepKind::kRender);
    EXPECT_EQ(s.steps[1].kind, StepKind::kPress);
    EXPECT_EQ(s.steps[1].param, "Export to GIF...");
  }
}

// The point p turned by `radians` about `about` (toward +y from +x).
Point Turned(Point p, double radians, Point about = {}) {
  // Moves p so that `about` becomes the origin, applies the rotation [c -s; s c] and moves it
  // back; (1,0) turned by pi/2 about the origin gives (0,1), up to rounding.
  const double x = p.x - about.x, y = p.y - about.y, c = std::cos(radians), s = std::sin(radians);
  return {about.x + x * c - y * s, about.y + x * s + y * c};
}

// "OZ" turns the rendering's point r (from its centre) about the model's
// origin, which shows at (-1, -10), the other way round on the picture;
// the renderer scales the rendering by k = 221.97694 / 512 x "Size" / 100
// and shows the turned point r' at "Coords" + k (r' + (-0.2286, 9.0333)).
Point Shown(const HeadPlacement &place, Point r) {
  // The roll is in degrees and turns the picture the other way, so -roll is converted to radians.
  r = Turned(r, -place.roll * M_PI / 180, {-1, -10});
  // At Size 100, k = 221.97694 / 512, about 0.4335.
  const double k = 221.97694 / 512 * place.size / 100;
  return {place.coords.x + k * (r.x - 0.2286), place.coords.y + k * (r.y + 9.0333)};
}

// The head goes where its inner points (all but the outline and the jaw)
// meet the face's: a face that is the head moved and scaled, or tilted as
// well, gets the head on it point for point, rolled as much; a face turned
// aside (narrower across) gets a head no wider than itself; the outline and
// the jaw, which the detector and the head's silhouette place differently,
// do not count.
TEST(HeadOnPoints, PutsTheHeadsInnerPointsOnTheFaces) {
  // A head as symmetric as a face: each point and its mirror partner level,
  // either side of the midline.
  std::vector<Point> head(VSK_FEATURE_POINT_COUNT);
  for (int i = 0; i < VSK_FEATURE_POINT_COUNT; ++i) {
    // A point that is its own mirror partner sits on the midline. Each pair shares one y, and the
    // lower index takes the negative x, 20 to 50 from the midline.
    const int partner = VSK_MIRROR_POINT[i], first = std::min(i, partner);
    const double x = partner == i ? 0 : 20 + 30 * std::abs(std::cos(first * 0.7));
    head[i] = {i == first ? -x : x, 50 * std::sin(first * 1.3)};
  }
  const double kScale = 1.5, kDx = 300, kDy = 200;
  // A face is the head squeezed across by `across`, turned by `turn` radians, scaled by 1.5 and
  // moved by (300, 200); outline and jaw points then move down by outlineShift.
  const auto face = [&](double across, double turn, double outlineShift) {
    std::vector<Point> f(head.size());
    for (int i = 0; i < VSK_FEATURE_POINT_COUNT; ++i) {
      const Point turned = Turned({across * head[i].x, head[i].y}, turn);
      f[i] = {kDx + kScale * turned.x, kDy + kScale * turned.y};
      if (i >= VSK_FP_LEFT_JAW_1 && i <= VSK_FP_RIGHT_OUTLINE_4) f[i].y += outlineShift;
    }
    return f;
  };
  // The expected roll has the opposite sign of the face's turn: a face tilted by 10 degrees gives
  // a roll of -10.
  const struct {
    const char *name;
    std::vector<Point> face;
    double scale, roll;
    bool pointForPoint;
  } cases[] = {
      {"moved and scaled", face(1, 0, 0), kScale, 0, true},
      {"outline 30 px lower", face(1, 0, 30), kScale, 0, true},
      {"tilted 10 degrees", face(1, 10 * M_PI / 180, 0), kScale, -10, true},
      {"tilted -25 degrees", face(1, -25 * M_PI / 180, 0), kScale, 25, true},
      {"turned, 0.8 across", face(0.8, 0, 0), 0.8 * kScale, 0, false},
  };
  for (const auto &c : cases) {
    const std::optional<HeadPlacement> place = HeadOnPoints(c.face, head);
    ASSERT_TRUE(place) << c.name;
    // The expected size is the one whose k equals the face's scale: 1.5 gives 100 x 1.5 x 512 /
    // 221.97694, about 346.
    EXPECT_NEAR(place->size, 100 * c.scale * 512 / 221.97694, 1e-3) << c.name;
    EXPECT_NEAR(place->roll, c.roll, 1e-6) << c.name;
    // A face squeezed across cannot match point for point, so only its size and roll are checked.
    if (!c.pointForPoint) continue;
    for (int i : {int(VSK_FP_LEFT_EYE_CENTRE), int(VSK_FP_NOSE_TIP), int(VSK_FP_CHIN)}) {
      // Where the face has the point before its outline moves.
      const Point turned = Turned(head[i], -c.roll * M_PI / 180);
      // Shown puts the head's point where the renderer would, and it must land within half a pixel
      // of the face's point.
      const Point shown = Shown(*place, head[i]),
                  want{kDx + kScale * turned.x, kDy + kScale * turned.y};
      EXPECT_NEAR(shown.x, want.x, 0.5) << c.name << ", point " << i;
      EXPECT_NEAR(shown.y, want.y, 0.5) << c.name << ", point " << i;
    }
  }
  // Two sets of 65 points at the origin give no placement.
  EXPECT_FALSE(HeadOnPoints(std::vector<Point>(65), std::vector<Point>(65)));
  EXPECT_FALSE(HeadOnPoints(face(1, 0, 0), std::vector<Point>(VSK_FEATURE_POINT_COUNT)))
      << "a head whose inner points coincide";
  EXPECT_FALSE(HeadOnPoints(std::vector<Point>(VSK_FEATURE_POINT_COUNT), head))
      << "a face whose inner points coincide";
}

// The built-in animation places the head on the face the effect builds it
// from (the detector's points, the frontal grid), with its corner just below
// a whole pixel, so that the renderer's sub-pixel shift has nothing left to
// blur; without a face the head stays at the photo's centre.
TEST(BuiltinAnimation, PutsTheHeadOnThePhotosFaceOrKeepsTheCentreWithoutOne) {
  // The sample photos under the source folder.
  const std::string samples = std::string(MASQUER_SOURCE_DIR) + "/samples/";
  auto params_of = [](const Scene &s) {
    std::map<std::string, nlohmann::json> params;
    for (const ParamSetting &p : s.params) params[p.target] = p.value;
    return params;
  };

  // The detector is set up before any image is loaded.
  ASSERT_EQ(VSK_Initialize(""), VSK_OK);
  ASSERT_EQ(VSK_SetFaceDetectionParameters(true, true, 384), VSK_OK);
  VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
  ASSERT_EQ(VSK_LoadImageFromFile(&photo, (samples + "astronaut.png").c_str()), VSK_OK);
  TPointi points[VSK_FEATURE_POINT_COUNT] = {};
  // Detection must return 0, and it fills one point per feature.
  ASSERT_EQ(VSK_DetectAvatarFeatures(photo, points, VSK_FEATURE_POINT_COUNT), 0);
  // The image is freed once its points have been read.
  VSK_FreeImage(photo);
  std::vector<Point> face;
  for (const TPointi &p : points) face.push_back({double(p.x), double(p.y)});
  std::vector<float> grid(2 * VSK_FEATURE_POINT_COUNT);
  const std::string grid_file = std::string(EHS_DefaultDataFolder()) + "/Sculpt_res/frontal.grd";
  // The frontal grid holds x, y pairs as floats, one pair per feature point.
  ASSERT_EQ(VNR_LoadGridFromFile(grid_file.c_str(), grid.data(), VSK_FEATURE_POINT_COUNT), 0);
  std::vector<Point> head;
  for (int i = 0; i < VSK_FEATURE_POINT_COUNT; ++i) head.push_back({grid[2 * i], grid[2 * i + 1]});
  // The placement worked out here directly is the one the built-in animation must choose.
  const std::optional<HeadPlacement> expected = HeadOnPoints(face, head);
  ASSERT_TRUE(expected);

  auto placed = params_of(BuiltinAnimation(samples + "astronaut.png", 512, 512, "fx.so"));
  ASSERT_EQ(placed.count("Size"), 1u);
  EXPECT_DOUBLE_EQ(placed.at("Size").get<double>(), expected->size);
  ASSERT_EQ(placed.count("OZ"), 1u);
  EXPECT_DOUBLE_EQ(placed.at("OZ").get<double>(), expected->roll);
  const double x = placed.at("Coords")[0].get<double>(), y = placed.at("Coords")[1].get<double>();
  EXPECT_DOUBLE_EQ(x, expected->coords.x);
  EXPECT_DOUBLE_EQ(y, expected->coords.y);
  // The eye centres land within a few pixels of the photo's (the inner
  // points' best fit, not the eyes' alone).
  for (int eye : {int(VSK_FP_LEFT_EYE_CENTRE), int(VSK_FP_RIGHT_EYE_CENTRE)}) {
    const Point shown = Shown(*expected, head[eye]);
    EXPECT_NEAR(shown.x, face[eye].x, 3) << eye;
    EXPECT_NEAR(shown.y, face[eye].y, 3) << eye;
  }
  const double k = 221.97694 / 512 * expected->size / 100;
  // Shown puts the rendering's corner, (-256,-256), at Coords + k(-256.2286, -246.9667). Even with
  // 1e-5 added, the corner must stay below the nearest whole number and within 0.005 of it.
  const double corner_x = x - 256 * k - k * 0.2286 + 1e-5,
               corner_y = y - 256 * k + k * 9.0333 + 1e-5;
  EXPECT_NEAR(corner_x, std::round(corner_x), 0.005);
  EXPECT_NEAR(corner_y, std::round(corner_y), 0.005);
  EXPECT_LT(corner_x, std::round(corner_x));
  EXPECT_LT(corner_y, std::round(corner_y));

  // No face is found in no-face.png, so Coords is the centre of 320 x 240, and Size and OZ are
  // left at the effect's defaults.
  auto no_face = params_of(BuiltinAnimation(samples + "no-face.png", 320, 240, "fx.so"));
  EXPECT_EQ(no_face.at("Coords"), nlohmann::json({160.0, 120.0}));
  EXPECT_EQ(no_face.count("Size"), 0u) << "the effect's default size";
  EXPECT_EQ(no_face.count("OZ"), 0u) << "the effect's default roll";
}

}  // namespace
}  // namespace mqhost
