/*
 * Describes every effect parameter as a ParamSpec and turns one spec into the host's PF_ParamDef.
 * The small builders fill the common fields through Typed and then add the fields of one parameter
 * type. BuildTable pushes the entries in ascending index order, so entry i - 1 is index i. It
 * takes the muscle sliders from kMuscleSliders, split around the Muscles L and Muscles R groups.
 * ParamTable builds the vector once and hands out that same vector, and MakeParamDef converts one
 * entry at a time.
 */
#include "param_table.h"

#include <cstring>

#include "param_indices.h"

namespace masquer {

// Entries run in index order: the left and middle sliders 26 to 63 come first, then the right
// sliders 67 to 84. Disk ids do not follow index order; for example, Levator palp at 31 has id 75.
// Only the Gaze entries have -100 as their min.
const MuscleSlider kMuscleSliders[kMuscleSliderCount] = {
    {26, "Frontalis LL", 20, 0},       {27, "Frontalis L", 21, 0},
    {28, "Corrugator L", 24, 0},       {29, "Depressor sc L", 26, 0},
    {30, "Procerus", 28, 0},           {31, "Levator palp", 75, 0},
    {32, "Eyelid L", 29, 0},           {33, "Gaze UD", 32, -100},
    {34, "Gaze LR", 31, -100},         {35, "Gaze LR Left", 73, -100},
    {36, "Orb oculi L", 33, 0},        {37, "Levator lab sup a.n L", 35, 0},
    {38, "Levator lab sup L", 37, 0},  {39, "Zygomatic maj L", 39, 0},
    {40, "Zygomatic min L", 41, 0},    {41, "Levator a.oris L", 43, 0},
    {42, "Risorius L", 45, 0},         {43, "Orb oris L", 47, 0},
    {44, "Depressor a.oris L", 49, 0}, {45, "Depressor lab inf L", 51, 0},
    {46, "Mentalis L", 53, 0},         {47, "Platysma L", 55, 0},
    {48, "Jaw open", 57, 0},           {49, "Phoneme A", 58, 0},
    {50, "Phoneme B,M,P", 59, 0},      {51, "Phoneme CH", 60, 0},
    {52, "Phoneme D,S,T", 61, 0},      {53, "Phoneme EE", 62, 0},
    {54, "Phoneme EH", 63, 0},         {55, "Phoneme F,V", 64, 0},
    {56, "Phoneme I", 65, 0},          {57, "Phoneme K", 66, 0},
    {58, "Phoneme N", 67, 0},          {59, "Phoneme O", 68, 0},
    {60, "Phoneme U", 69, 0},          {61, "Phoneme R", 70, 0},
    {62, "Phoneme TH", 71, 0},         {63, "Phoneme W", 72, 0},
    {67, "Frontalis R", 22, 0},        {68, "Frontalis RR", 23, 0},
    {69, "Corrugator R", 25, 0},       {70, "Depressor sc R", 27, 0},
    {71, "Eyelid R", 30, 0},           {72, "Gaze LR Right", 74, -100},
    {73, "Orb oculi R", 34, 0},        {74, "Levator lab sup a.n R", 36, 0},
    {75, "Levator lab sup R", 38, 0},  {76, "Zygomatic maj R", 40, 0},
    {77, "Zygomatic min R", 42, 0},    {78, "Levator a.oris R", 44, 0},
    {79, "Risorius R", 46, 0},         {80, "Orb oris R", 48, 0},
    {81, "Depressor a.oris R", 50, 0}, {82, "Depressor lab inf R", 52, 0},
    {83, "Mentalis R", 54, 0},         {84, "Platysma R", 56, 0},
};

namespace {

// A button is a supervised checkbox that cannot be keyframed. The same flags also go to Apply
// Correction Color, Correction color and the two Baby checkboxes.
constexpr int32_t kButton = PF_ParamFlag_SUPERVISE | PF_ParamFlag_CANNOT_TIME_VARY;  // 0x42

// The fields every parameter has.
ParamSpec Typed(int32_t index, std::string name, int32_t diskId, PF_ParamType type, int32_t flags,
                int32_t uiFlags = 0) {
  // uiWidth and uiHeight stay 0 here; only the hotkey handler sets them afterwards.
  ParamSpec p;
  p.index = index;
  p.name = std::move(name);
  p.diskId = diskId;
  p.type = type;
  p.flags = flags;
  p.uiFlags = uiFlags;
  return p;
}

// uiFlags lets a group start carry UI flags; the Grid group passes PF_PUI_DISABLED.
ParamSpec Group(int32_t index, const char *name, int32_t diskId, int32_t uiFlags = 0) {
  return Typed(index, name, diskId, PF_Param_GROUP_START, 0, uiFlags);
}

// Every group end has an empty name and type GROUP_END; ends differ only in index and disk id.
ParamSpec GroupEnd(int32_t index, int32_t diskId) {
  return Typed(index, "", diskId, PF_Param_GROUP_END, 0);
}

// checked is the default state, which is 1 only for Contract Right and Left. The label pointer is
// kept as given, and every caller here passes a string literal.
ParamSpec Checkbox(int32_t index, const char *name, int32_t diskId, int32_t flags,
                   int32_t checked = 0, const char *label = "") {
  ParamSpec p = Typed(index, name, diskId, PF_Param_CHECKBOX, flags);
  p.checked = checked;
  p.label = label;
  return p;
}

// name is taken by value so that the grid's built strings can be moved into the spec.
ParamSpec Slider(int32_t index, std::string name, int32_t diskId, int32_t flags, double min,
                 double max, double dflt, int16_t precision, int32_t uiFlags = 0) {
  ParamSpec p = Typed(index, std::move(name), diskId, PF_Param_FLOAT_SLIDER, flags, uiFlags);
  p.min = min;
  p.max = max;
  p.dflt = dflt;
  p.precision = precision;
  return p;
}

// Filters kMuscleSliders by index, so the entries keep its index order. Each muscle slider is
// supervised, runs from its min to 100, defaults to 0 and shows 4 digits.
void AddMuscles(std::vector<ParamSpec> &table, int32_t first, int32_t last) {
  for (const MuscleSlider &m : kMuscleSliders)
    if (m.index >= first && m.index <= last)
      table.push_back(Slider(m.index, m.name, m.diskId, PF_ParamFlag_SUPERVISE, m.min, 100, 0, 4));
}

std::vector<ParamSpec> BuildTable() {
  // Push order is index order, so a missing or reordered entry would shift every later entry off
  // its index.
  std::vector<ParamSpec> t;
  t.push_back(Group(kParamExport, "Export", 213));
  t.push_back(Checkbox(kParamExportGif, "Export to GIF...", 212, kButton, 0, "(click to export)"));
  t.push_back(Checkbox(kParamSaveTemplate, "Save Template...", 1, kButton, 0, "(click to save)"));
  t.push_back(Slider(kParamTemplateWidth, "Template Width", 214, PF_ParamFlag_CANNOT_TIME_VARY, 1,
                     10000, 128, 0));
  t.push_back(Slider(kParamTemplateHeight, "Template Height", 215, PF_ParamFlag_CANNOT_TIME_VARY, 1,
                     10000, 128, 0));
  t.push_back(Slider(kParamTemplateStartFrame, "Start template from frame", 226,
                     PF_ParamFlag_CANNOT_TIME_VARY, 0, 2160000, 0, 0));
  t.push_back(GroupEnd(kParamExportEnd, 216));
  t.push_back(Typed(kParamFaceLayer, "Face Layer", 2, PF_Param_LAYER, PF_ParamFlag_SUPERVISE));
  t.push_back(
      Checkbox(kParamLoadAlphaGrid, "Load Alpha Layer Grid...", 3, kButton, 0, "(click to load)"));
  t.push_back(
      Typed(kParamFaceAlphaLayer, "Face Alpha Layer", 4, PF_Param_LAYER, PF_ParamFlag_SUPERVISE));
  t.push_back(Typed(kParamTopLayer, "Top Layer", 5, PF_Param_LAYER, PF_ParamFlag_SUPERVISE));
  t.push_back(Typed(kParamBottomLayer, "Bottom Layer", 6, PF_Param_LAYER, PF_ParamFlag_SUPERVISE));
  t.push_back(Group(kParamFacePosition, "Face Position", 7));
  t.push_back(Typed(kParamCoords, "Coords", 8, PF_Param_POINT, 0));
  t.push_back(Typed(kParamOX, "OX", 9, PF_Param_ANGLE, 0));
  t.push_back(Typed(kParamOY, "OY", 10, PF_Param_ANGLE, 0));
  t.push_back(Typed(kParamOZ, "OZ", 11, PF_Param_ANGLE, 0));
  t.push_back(Slider(kParamPerspective, "Perspective", 12, 0, 1, 90, 1, 0));
  t.push_back(Slider(kParamSize, "Size", 13, 0, 10, 500, 64, 0));
  t.push_back(GroupEnd(kParamFacePositionEnd, 14));
  t.push_back(Checkbox(kParamApplyCorrection, "Apply Correction Color", 15, kButton));
  t.push_back(Typed(kParamCorrectionColor, "Correction color", 16, PF_Param_COLOR, kButton));
  t.push_back(Slider(kParamFurrowIntensity, "Furrow Intensity", 217, 0, 0, 100, 100, 4));
  t.push_back(Slider(kParamTotalAmount, "Total amount", 17, 0, 0, 100, 0, 4));
  t.push_back(Group(kParamMusclesL, "Muscles L", 19));
  // kParamMusclesLEnd - 1 is 63, so the 38 sliders 26 to 63 fall inside the Muscles L group.
  AddMuscles(t, kParamFirstMuscle, kParamMusclesLEnd - 1);
  t.push_back(GroupEnd(kParamMusclesLEnd, 218));
  // Sits at 65 between the two groups, is checked by default and cannot be keyframed;
  // MirrorMuscleSlider reads it.
  t.push_back(Checkbox(kParamContractRightLeft, "Contract Right and Left", 18,
                       PF_ParamFlag_CANNOT_TIME_VARY, 1));
  t.push_back(Group(kParamMusclesR, "Muscles R", 219));
  // The range starts at 67, so group start 66 is skipped and the 18 sliders 67 to 84 are added.
  AddMuscles(t, kParamMusclesR + 1, kParamLastMuscle);
  t.push_back(GroupEnd(kParamMusclesREnd, 76));
  t.push_back(Group(kParamControl, "Control", 220));
  t.push_back(Checkbox(kParamFixKeyframe, "Fix Keyframe...", 221, kButton, 0,
                       "(click to fix parameter values)"));
  t.push_back(Checkbox(kParamResetMuscles, "Reset Muscles...", 222, kButton, 0,
                       "(click to reset parameter values)"));
  t.push_back(
      Checkbox(kParamResizeMarkup, "Resize Markup...", 223, kButton, 0, "(click to resize face)"));
  t.push_back(Slider(kParamResizePercentage, "Resize Percentage", 224,
                     PF_ParamFlag_CANNOT_TIME_VARY, 2, 5000, 100, 4));
  t.push_back(GroupEnd(kParamControlEnd, 225));
  t.push_back(Group(kParamBaby, "Baby", 227));
  t.push_back(Checkbox(kParamBabyFace, "Baby face", 228, kButton));
  t.push_back(Checkbox(kParamDontReplaceTeeth, "Don't replace teeth", 229, kButton));
  t.push_back(GroupEnd(kParamBabyEnd, 230));
  // The Grid group and each of its point sliders are created with PF_PUI_DISABLED.
  t.push_back(Group(kParamGrid, "Grid", 77, PF_PUI_DISABLED));
  // Example: k = 0 gives Point1 X at index 97 with disk id 78 and Point1 Y at 98 with id 79. k =
  // 65 ends at indices 227 and 228 with ids 208 and 209, just before the group end at 229 with id
  // 210.
  for (int32_t k = 0; k < kGridPointCount; ++k) {
    std::string point = "Point" + std::to_string(k + 1);
    t.push_back(Slider(GridPointX(k), point + " X", 78 + 2 * k, 0, 0, 1000, 0, 5, PF_PUI_DISABLED));
    t.push_back(Slider(GridPointY(k), point + " Y", 79 + 2 * k, 0, 0, 1000, 0, 5, PF_PUI_DISABLED));
  }
  t.push_back(GroupEnd(kParamGridEnd, 210));
  // A no-data entry that is supervised, collapsed and disabled. Its 1 x 1 size is set after Typed
  // because no builder takes a UI size.
  ParamSpec hotkeys = Typed(kParamHotkeyHandler, "Hotkey Handler", 211, PF_Param_NO_DATA,
                            PF_ParamFlag_SUPERVISE | PF_ParamFlag_COLLAPSE_TWIRLY,
                            PF_PUI_CONTROL | PF_PUI_DISABLED);
  hotkeys.uiWidth = 1;
  hotkeys.uiHeight = 1;
  t.push_back(hotkeys);
  return t;
}

}  // namespace

const std::vector<ParamSpec> &ParamTable() {
  // The table is built on the first call only. Every later call returns the same vector, so
  // references to it stay valid for the life of the process.
  static const std::vector<ParamSpec> table = BuildTable();
  return table;
}

PF_ParamDef MakeParamDef(const ParamSpec &spec, const PF_InData *in_data) {
  PF_ParamDef def;
  // Cleared first, so every field that no case below sets, including the union's other members, is
  // 0.
  std::memset(&def, 0, sizeof def);
  def.id = spec.diskId;
  def.param_type = spec.type;
  // Copied through the host's callback into the fixed-size name buffer, with the buffer's size
  // passed as the limit.
  in_data->utils->ansi.strcpy(def.name, sizeof def.name, spec.name.c_str());
  def.flags = spec.flags;
  def.ui_flags = spec.uiFlags;
  def.ui_width = spec.uiWidth;
  def.ui_height = spec.uiHeight;
  switch (spec.type) {
    case PF_Param_FLOAT_SLIDER: {
      PF_FloatSliderDef &fs = def.u.fs_d;
      // The valid range is set equal to the slider range, so the value is limited to min..max; the
      // value starts at the default.
      fs.valid_min = fs.slider_min = spec.min;
      fs.valid_max = fs.slider_max = spec.max;
      fs.value = fs.dflt = spec.dflt;
      fs.precision = spec.precision;
      fs.curve_tolerance = 0.05f;
      break;
    }
    case PF_Param_CHECKBOX:
      // Value and default both come from checked, and the label pointer is stored as it is.
      def.u.bd.value = def.u.bd.dflt = spec.checked;
      def.u.bd.label = spec.label;
      break;
    case PF_Param_COLOR:
      // All four channels are 255, which is opaque white whatever the channel order.
      def.u.cd.value = def.u.cd.dflt = PF_Pixel{255, 255, 255, 255};
      break;
    case PF_Param_POINT:
      def.u.td.restrict_bounds = 1;
      break;
    case PF_Param_LAYER:
      // A layer parameter starts with no layer chosen.
      def.u.ld.dflt = PF_LayerDefault_NONE;
      break;
    // Group starts, group ends, angles and the hotkey handler's no-data type keep only the common
    // fields.
    default:
      break;
  }
  return def;
}

}  // namespace masquer
