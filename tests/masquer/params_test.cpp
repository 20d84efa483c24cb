// The parameters as the host sees them after Params Setup: order, names,
// disk ids, types, flags, ranges and defaults, checked against a listing
// written out independently of the plug-in's table.
#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <set>

#include "masquer_fixture.h"

namespace masquer::testing {
namespace {

// index "name" [disk id], or index end of group [disk id]; the grid points
// 97 to 228 follow a rule and are added below.
const char *const kListing =
    R"(1 "Export" [213]; 2 "Export to GIF..." [212]; 3 "Save Template..." [1]; 4 "Template Width" [214];
    5 "Template Height" [215]; 6 "Start template from frame" [226]; 7 end of group [216]; 8 "Face Layer" [2];
    9 "Load Alpha Layer Grid..." [3]; 10 "Face Alpha Layer" [4]; 11 "Top Layer" [5]; 12 "Bottom Layer" [6];
    13 "Face Position" [7]; 14 "Coords" [8]; 15 "OX" [9]; 16 "OY" [10]; 17 "OZ" [11]; 18 "Perspective" [12];
    19 "Size" [13]; 20 end of group [14]; 21 "Apply Correction Color" [15]; 22 "Correction color" [16];
    23 "Furrow Intensity" [217]; 24 "Total amount" [17]; 25 "Muscles L" [19]; 26 "Frontalis LL" [20];
    27 "Frontalis L" [21]; 28 "Corrugator L" [24]; 29 "Depressor sc L" [26]; 30 "Procerus" [28];
    31 "Levator palp" [75]; 32 "Eyelid L" [29]; 33 "Gaze UD" [32]; 34 "Gaze LR" [31]; 35 "Gaze LR Left" [73];
    36 "Orb oculi L" [33]; 37 "Levator lab sup a.n L" [35]; 38 "Levator lab sup L" [37];
    39 "Zygomatic maj L" [39]; 40 "Zygomatic min L" [41]; 41 "Levator a.oris L" [43]; 42 "Risorius L" [45];
    43 "Orb oris L" [47]; 44 "Depressor a.oris L" [49]; 45 "Depressor lab inf L" [51]; 46 "Mentalis L" [53];
    47 "Platysma L" [55]; 48 "Jaw open" [57]; 49 "Phoneme A" [58]; 50 "Phoneme B,M,P" [59];
    51 "Phoneme CH" [60]; 52 "Phoneme D,S,T" [61]; 53 "Phoneme EE" [62]; 54 "Phoneme EH" [63];
    55 "Phoneme F,V" [64]; 56 "Phoneme I" [65]; 57 "Phoneme K" [66]; 58 "Phoneme N" [67]; 59 "Phoneme O" [68];
    60 "Phoneme U" [69]; 61 "Phoneme R" [70]; 62 "Phoneme TH" [71]; 63 "Phoneme W" [72]; 64 end of group [218];
    65 "Contract Right and Left" [18]; 66 "Muscles R" [219]; 67 "Frontalis R" [22]; 68 "Frontalis RR" [23];
    69 "Corrugator R" [25]; 70 "Depressor sc R" [27]; 71 "Eyelid R" [30]; 72 "Gaze LR Right" [74];
    73 "Orb oculi R" [34]; 74 "Levator lab sup a.n R" [36]; 75 "Levator lab sup R" [38];
    76 "Zygomatic maj R" [40]; 77 "Zygomatic min R" [42]; 78 "Levator a.oris R" [44]; 79 "Risorius R" [46];
    80 "Orb oris R" [48]; 81 "Depressor a.oris R" [50]; 82 "Depressor lab inf R" [52]; 83 "Mentalis R" [54];
    84 "Platysma R" [56]; 85 end of group [76]; 86 "Control" [220]; 87 "Fix Keyframe..." [221];
    88 "Reset Muscles..." [222]; 89 "Resize Markup..." [223]; 90 "Resize Percentage" [224];
    91 end of group [225]; 92 "Baby" [227]; 93 "Baby face" [228]; 94 "Don't replace teeth" [229];
    95 end of group [230]; 96 "Grid" [77]; 229 end of group [210]; 230 "Hotkey Handler" [211])";

// One expected parameter: its shown name, empty for an end of group, and the disk id the host
// should see.
struct Named {
  std::string name;
  int32_t diskId;
};

// Reads the listing, then adds the grid points by rule. Point k's X sits at 95 + 2k with id 76 +
// 2k and its Y one index and one id higher: k = 1 gives "Point1 X" at 97 with id 78, and k = 66
// gives "Point66 Y" at 228 with id 209. The 98 listed items plus these 132 make 230.
std::map<int32_t, Named> ExpectedNames() {
  std::map<int32_t, Named> names;
  // Capture 1 is the index, capture 2 the quoted name and capture 3 the disk id. For "end of
  // group" capture 2 does not match, so the name comes out empty. The iterator skips the
  // semicolons and line breaks between items.
  std::regex item(R"re((\d+) (?:"([^"]*)"|end of group) \[(\d+)\])re");
  std::string text = kListing;
  for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it)
    names[std::stoi((*it)[1])] = {(*it)[2], std::stoi((*it)[3])};
  // 66 points of two coordinates fill indices 97 to 228, between the "Grid" group start at 96 and
  // its end at 229.
  for (int k = 1; k <= 66; ++k) {
    names[95 + 2 * k] = {"Point" + std::to_string(k) + " X", 76 + 2 * k};
    names[96 + 2 * k] = {"Point" + std::to_string(k) + " Y", 77 + 2 * k};
  }
  return names;
}

// Settings by kind: the indices, then type, flags, UI flags, and for
// sliders min, max, default and precision.
struct Kind {
  // A kind may list several separate runs, such as the left and right muscle sliders.
  std::vector<std::pair<int, int>> ranges;  // inclusive index ranges
  PF_ParamType type;
  // Compared for exact equality, so an extra or missing bit fails.
  int32_t flags, uiFlags;
  // min and max are checked against both the valid and the slider limits, and dflt against both
  // the default and the current value. They are read for float sliders only.
  double min = 0, max = 0, dflt = 0;
  int precision = 0;
};

// The ranges together reach every index from 1 to 230, which the size of the covered set checks.
std::vector<Kind> ExpectedKinds() {
  return {
      {{{1, 1}, {13, 13}, {25, 25}, {66, 66}, {86, 86}, {92, 92}}, PF_Param_GROUP_START, 0, 0},
      {{{96, 96}}, PF_Param_GROUP_START, 0, 0x20},
      {{{7, 7}, {20, 20}, {64, 64}, {85, 85}, {91, 91}, {95, 95}, {229, 229}},
       PF_Param_GROUP_END,
       0,
       0},
      {{{2, 3}, {9, 9}, {87, 89}, {21, 21}, {93, 94}}, PF_Param_CHECKBOX, 0x42, 0},
      {{{65, 65}}, PF_Param_CHECKBOX, 0x2, 0},
      {{{4, 5}}, PF_Param_FLOAT_SLIDER, 0x2, 0, 1, 10000, 128, 0},
      {{{6, 6}}, PF_Param_FLOAT_SLIDER, 0x2, 0, 0, 2160000, 0, 0},
      {{{8, 8}, {10, 12}}, PF_Param_LAYER, 0x40, 0},
      {{{14, 14}}, PF_Param_POINT, 0, 0},
      {{{15, 17}}, PF_Param_ANGLE, 0, 0},
      {{{18, 18}}, PF_Param_FLOAT_SLIDER, 0, 0, 1, 90, 1, 0},
      {{{19, 19}}, PF_Param_FLOAT_SLIDER, 0, 0, 10, 500, 64, 0},
      {{{22, 22}}, PF_Param_COLOR, 0x42, 0},
      {{{23, 23}}, PF_Param_FLOAT_SLIDER, 0, 0, 0, 100, 100, 4},
      {{{24, 24}}, PF_Param_FLOAT_SLIDER, 0, 0, 0, 100, 0, 4},
      {{{26, 32}, {36, 63}, {67, 71}, {73, 84}}, PF_Param_FLOAT_SLIDER, 0x40, 0, 0, 100, 0, 4},
      {{{33, 35}, {72, 72}}, PF_Param_FLOAT_SLIDER, 0x40, 0, -100, 100, 0, 4},
      {{{90, 90}}, PF_Param_FLOAT_SLIDER, 0x2, 0, 2, 5000, 100, 4},
      {{{97, 228}}, PF_Param_FLOAT_SLIDER, 0, 0x20, 0, 1000, 0, 5},
      {{{230, 230}}, PF_Param_NO_DATA, 0x60, 0x22},
  };
}

TEST_F(MasquerFixture, ParametersMatchTheListingAndTheirKinds) {
  HostSession &s = Start();
  const std::vector<PF_ParamDef> &defs = s.state().defs;
  // Index 0 is the input layer, so listing indices serve directly as positions in defs.
  ASSERT_EQ(defs.size(), 231u);  // the input layer and 230 parameters

  std::map<int32_t, Named> names = ExpectedNames();
  // A listing index lost or written twice would change this count.
  ASSERT_EQ(names.size(), 230u);
  std::set<int32_t> diskIds;
  for (const auto &[index, named] : names) {
    EXPECT_EQ(defs[index].name, named.name) << index;
    EXPECT_EQ(defs[index].id, named.diskId) << index;
    diskIds.insert(defs[index].id);
  }
  // 230 distinct ids running from 1 to 230 means every id in that span is used exactly once.
  EXPECT_EQ(diskIds.size(), 230u);
  EXPECT_EQ(*diskIds.begin(), 1);
  EXPECT_EQ(*diskIds.rbegin(), 230);

  std::set<int32_t> covered;
  for (const Kind &kind : ExpectedKinds())
    for (auto [first, last] : kind.ranges)
      for (int32_t i = first; i <= last; ++i) {
        SCOPED_TRACE(i);
        covered.insert(i);
        const PF_ParamDef &d = defs[i];
        EXPECT_EQ(d.param_type, kind.type);
        EXPECT_EQ(d.flags, kind.flags);
        EXPECT_EQ(d.ui_flags, kind.uiFlags);
        // Other types are checked only for type and flags.
        if (kind.type != PF_Param_FLOAT_SLIDER) continue;
        const PF_FloatSliderDef &fs = d.u.fs_d;
        EXPECT_EQ(fs.valid_min, kind.min);
        EXPECT_EQ(fs.slider_min, kind.min);
        EXPECT_EQ(fs.valid_max, kind.max);
        EXPECT_EQ(fs.slider_max, kind.max);
        EXPECT_EQ(fs.dflt, kind.dflt);
        EXPECT_EQ(fs.value, kind.dflt);
        EXPECT_EQ(fs.precision, kind.precision);
        // Every slider gets the same curve tolerance.
        EXPECT_FLOAT_EQ(fs.curve_tolerance, 0.05f);
      }
  EXPECT_EQ(covered.size(), 230u);

  // Checkbox defaults and labels, the colour, the point, the hotkey control.
  const std::map<int, std::string> labels = {{2, "(click to export)"},
                                             {3, "(click to save)"},
                                             {9, "(click to load)"},
                                             {87, "(click to fix parameter values)"},
                                             {88, "(click to reset parameter values)"},
                                             {89, "(click to resize face)"},
                                             {21, ""},
                                             {93, ""},
                                             {94, ""},
                                             {65, ""}};
  for (const auto &[index, label] : labels) {
    EXPECT_STREQ(defs[index].u.bd.label, label.c_str()) << index;
    // Of these checkboxes only "Contract Right and Left" at 65 starts checked.
    EXPECT_EQ(defs[index].u.bd.dflt, index == 65 ? 1 : 0) << index;
  }
  const PF_Pixel white = defs[22].u.cd.dflt;
  // The sum reaches 4 * 255 only when each channel is 255, that is opaque white.
  EXPECT_EQ(white.alpha + white.red + white.green + white.blue, 4 * 255);
  EXPECT_EQ(defs[14].u.td.x_dflt, 0);
  EXPECT_TRUE(defs[14].u.td.restrict_bounds);
  // The hotkey control takes a 1 by 1 area.
  EXPECT_EQ(defs[230].ui_width, 1);
  EXPECT_EQ(defs[230].ui_height, 1);

  // Params Setup registers the custom UI for effect events and renames the options button.
  EXPECT_TRUE(s.state().ui_registered);
  EXPECT_EQ(s.state().ui_info.events, PF_CustomEFlag_EFFECT);
  EXPECT_EQ(s.state().options_button_name, " Load image...  ");
}

TEST_F(MasquerFixture, HostWithoutOptionsButtonKeepsItsName) {
  // The host id goes into the scene before Start so that Params Setup sees it. The UI is still
  // registered, but no button name is set, so the recorded name stays empty.
  doc_["host"] = {{"appl_id", "PrMr"}};
  HostSession &s = Start();
  EXPECT_TRUE(s.state().ui_registered);
  EXPECT_EQ(s.state().options_button_name, "");
}

}  // namespace
}  // namespace masquer::testing
