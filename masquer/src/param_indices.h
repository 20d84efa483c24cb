// The effect's parameter indices. Index 0 is the host's input layer; the
// plug-in adds indices 1 to 230 in this order, so each constant is where a
// command finds the value in its parameter array (params[index]). The disk
// ids, types, ranges and defaults are in param_table.h; saved projects
// depend on both, so neither order nor ids may change.
#pragma once

#include <cstdint>

namespace masquer {

// ---- Export group ----------------------------------------------------------
inline constexpr int32_t kParamInputLayer = 0;
inline constexpr int32_t kParamExport = 1;        // group start
inline constexpr int32_t kParamExportGif = 2;     // button "Export to GIF..."
inline constexpr int32_t kParamSaveTemplate = 3;  // button "Save Template..."
inline constexpr int32_t kParamTemplateWidth = 4;
inline constexpr int32_t kParamTemplateHeight = 5;
inline constexpr int32_t kParamTemplateStartFrame = 6;  // "Start template from frame"
inline constexpr int32_t kParamExportEnd = 7;

// ---- Layers ----------------------------------------------------------------
inline constexpr int32_t kParamFaceLayer = 8;
inline constexpr int32_t kParamLoadAlphaGrid = 9;  // button "Load Alpha Layer Grid..."
inline constexpr int32_t kParamFaceAlphaLayer = 10;
inline constexpr int32_t kParamTopLayer = 11;
inline constexpr int32_t kParamBottomLayer = 12;

// ---- Face Position group ---------------------------------------------------
inline constexpr int32_t kParamFacePosition = 13;  // group start
inline constexpr int32_t kParamCoords = 14;        // point, layer pixels 16.16
inline constexpr int32_t kParamOX = 15;            // angle, degrees 16.16
inline constexpr int32_t kParamOY = 16;
inline constexpr int32_t kParamOZ = 17;
inline constexpr int32_t kParamPerspective = 18;  // degrees of field of view
inline constexpr int32_t kParamSize = 19;         // percent
inline constexpr int32_t kParamFacePositionEnd = 20;

// ---- Colour and amounts ----------------------------------------------------
inline constexpr int32_t kParamApplyCorrection = 21;  // "Apply Correction Color"
inline constexpr int32_t kParamCorrectionColor = 22;
inline constexpr int32_t kParamFurrowIntensity = 23;  // percent
inline constexpr int32_t kParamTotalAmount = 24;      // percent

// ---- Muscles L group: the left and middle sliders 26 to 63 ----------------
inline constexpr int32_t kParamMusclesL = 25;          // group start; slider base
inline constexpr int32_t kParamFrontalisLL = 26;       // "Frontalis LL"
inline constexpr int32_t kParamFrontalisL = 27;        // "Frontalis L"
inline constexpr int32_t kParamCorrugatorL = 28;       // "Corrugator L"
inline constexpr int32_t kParamDepressorScL = 29;      // "Depressor sc L"
inline constexpr int32_t kParamProcerus = 30;          // "Procerus"
inline constexpr int32_t kParamLevatorPalp = 31;       // "Levator palp"
inline constexpr int32_t kParamEyelidL = 32;           // "Eyelid L"
inline constexpr int32_t kParamGazeUD = 33;            // "Gaze UD"
inline constexpr int32_t kParamGazeLR = 34;            // "Gaze LR"
inline constexpr int32_t kParamGazeLRLeft = 35;        // "Gaze LR Left"
inline constexpr int32_t kParamOrbOculiL = 36;         // "Orb oculi L"
inline constexpr int32_t kParamLevatorLabSupAnL = 37;  // "Levator lab sup a.n L"
inline constexpr int32_t kParamLevatorLabSupL = 38;    // "Levator lab sup L"
inline constexpr int32_t kParamZygomaticMajL = 39;     // "Zygomatic maj L"
inline constexpr int32_t kParamZygomaticMinL = 40;     // "Zygomatic min L"
inline constexpr int32_t kParamLevatorAOrisL = 41;     // "Levator a.oris L"
inline constexpr int32_t kParamRisoriusL = 42;         // "Risorius L"
inline constexpr int32_t kParamOrbOrisL = 43;          // "Orb oris L"
inline constexpr int32_t kParamDepressorAOrisL = 44;   // "Depressor a.oris L"
inline constexpr int32_t kParamDepressorLabInfL = 45;  // "Depressor lab inf L"
inline constexpr int32_t kParamMentalisL = 46;         // "Mentalis L"
inline constexpr int32_t kParamPlatysmaL = 47;         // "Platysma L"
inline constexpr int32_t kParamJawOpen = 48;           // "Jaw open"
inline constexpr int32_t kParamPhonemeA = 49;          // "Phoneme A"
inline constexpr int32_t kParamPhonemeBMP = 50;        // "Phoneme B,M,P"
inline constexpr int32_t kParamPhonemeCH = 51;         // "Phoneme CH"
inline constexpr int32_t kParamPhonemeDST = 52;        // "Phoneme D,S,T"
inline constexpr int32_t kParamPhonemeEE = 53;         // "Phoneme EE"
inline constexpr int32_t kParamPhonemeEH = 54;         // "Phoneme EH"
inline constexpr int32_t kParamPhonemeFV = 55;         // "Phoneme F,V"
inline constexpr int32_t kParamPhonemeI = 56;          // "Phoneme I"
inline constexpr int32_t kParamPhonemeK = 57;          // "Phoneme K"
inline constexpr int32_t kParamPhonemeN = 58;          // "Phoneme N"
inline constexpr int32_t kParamPhonemeO = 59;          // "Phoneme O"
inline constexpr int32_t kParamPhonemeU = 60;          // "Phoneme U"
inline constexpr int32_t kParamPhonemeR = 61;          // "Phoneme R"
inline constexpr int32_t kParamPhonemeTH = 62;         // "Phoneme TH"
inline constexpr int32_t kParamPhonemeW = 63;          // "Phoneme W"
inline constexpr int32_t kParamMusclesLEnd = 64;
inline constexpr int32_t kParamContractRightLeft = 65;  // "Contract Right and Left"

// ---- Muscles R group: the right sliders 67 to 84 ---------------------------
inline constexpr int32_t kParamMusclesR = 66;          // group start
inline constexpr int32_t kParamFrontalisR = 67;        // "Frontalis R"
inline constexpr int32_t kParamFrontalisRR = 68;       // "Frontalis RR"
inline constexpr int32_t kParamCorrugatorR = 69;       // "Corrugator R"
inline constexpr int32_t kParamDepressorScR = 70;      // "Depressor sc R"
inline constexpr int32_t kParamEyelidR = 71;           // "Eyelid R"
inline constexpr int32_t kParamGazeLRRight = 72;       // "Gaze LR Right"
inline constexpr int32_t kParamOrbOculiR = 73;         // "Orb oculi R"
inline constexpr int32_t kParamLevatorLabSupAnR = 74;  // "Levator lab sup a.n R"
inline constexpr int32_t kParamLevatorLabSupR = 75;    // "Levator lab sup R"
inline constexpr int32_t kParamZygomaticMajR = 76;     // "Zygomatic maj R"
inline constexpr int32_t kParamZygomaticMinR = 77;     // "Zygomatic min R"
inline constexpr int32_t kParamLevatorAOrisR = 78;     // "Levator a.oris R"
inline constexpr int32_t kParamRisoriusR = 79;         // "Risorius R"
inline constexpr int32_t kParamOrbOrisR = 80;          // "Orb oris R"
inline constexpr int32_t kParamDepressorAOrisR = 81;   // "Depressor a.oris R"
inline constexpr int32_t kParamDepressorLabInfR = 82;  // "Depressor lab inf R"
inline constexpr int32_t kParamMentalisR = 83;         // "Mentalis R"
inline constexpr int32_t kParamPlatysmaR = 84;         // "Platysma R"
inline constexpr int32_t kParamMusclesREnd = 85;

// ---- Control group ---------------------------------------------------------
inline constexpr int32_t kParamControl = 86;       // group start
inline constexpr int32_t kParamFixKeyframe = 87;   // button "Fix Keyframe..."
inline constexpr int32_t kParamResetMuscles = 88;  // button "Reset Muscles..."
inline constexpr int32_t kParamResizeMarkup = 89;  // button "Resize Markup..."
inline constexpr int32_t kParamResizePercentage = 90;
inline constexpr int32_t kParamControlEnd = 91;

// ---- Baby group ------------------------------------------------------------
inline constexpr int32_t kParamBaby = 92;  // group start
inline constexpr int32_t kParamBabyFace = 93;
inline constexpr int32_t kParamDontReplaceTeeth = 94;
inline constexpr int32_t kParamBabyEnd = 95;

// ---- Grid group: the 66 alpha-mask points ----------------------------------
inline constexpr int32_t kParamGrid = 96;  // group start
inline constexpr int32_t kParamGridEnd = 229;
inline constexpr int32_t kGridPointCount = 66;
// "Point<k> X" and "Point<k> Y" of point k = 0..65 (named k + 1).
constexpr int32_t GridPointX(int32_t k) { return 97 + 2 * k; }
constexpr int32_t GridPointY(int32_t k) { return 98 + 2 * k; }

// ---- The effect's own 1 x 1 control that receives the keys -----------------
inline constexpr int32_t kParamHotkeyHandler = 230;

// Parameters reported to the host: the input layer plus 230.
inline constexpr int32_t kParamCount = 231;

// ---- Muscle sliders ---------------------------------------------------------
inline constexpr int32_t kParamFirstMuscle = 26;
inline constexpr int32_t kParamLastMuscle = 84;
// True for the 56 slider indices: 26 to 84 without 64, 65 and 66.
constexpr bool IsMuscleSlider(int32_t index) {
  return index >= kParamFirstMuscle && index <= kParamLastMuscle && index != kParamMusclesLEnd &&
         index != kParamContractRightLeft && index != kParamMusclesR;
}

// One muscle slider: its index, name (the key matched to definition names)
// and disk id. The Gaze sliders run from -100 to 100, the others 0 to 100.
struct MuscleSlider {
  int32_t index;
  const char *name;
  int32_t diskId;
  double min;
};
inline constexpr int32_t kMuscleSliderCount = 56;
// The 56 sliders in index order.
extern const MuscleSlider kMuscleSliders[kMuscleSliderCount];

}  // namespace masquer
