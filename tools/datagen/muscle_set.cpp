#include "muscle_set.h"

#include <algorithm>
#include <map>
#include <optional>

#include "furrow_pictures.h"
#include "linear_muscles.h"
#include "morph_fields.h"

namespace datagen {
namespace {

// Gaze sliders run -100 to 100; the first letter of "LR" and "UD" names the
// negative end, so a positive amount turns the pupils toward +x (right) or
// down. At full amount the iris moves aside about as far as a turn of the
// eyeball by 20 degrees would carry it (in eye widths: less, the small, dark
// eyes of some portraits hardly show the look; further, a photo's wide iris
// reaches the narrow corner, squashed there, and the white it leaves
// stretches into a smear), and by 0.4 of the opening's height up or
// down, as far as the lid ahead leaves room to gather it (less, the iris
// of a photo that fills the opening hardly shows it has moved).
constexpr double kGazeAcross = 0.16;
constexpr double kGazeUpDown = 0.4;

const std::vector<std::string> kLeftAndMiddle = {
    "Frontalis LL",      "Frontalis L",     "Corrugator L",       "Depressor sc L",
    "Procerus",          "Levator palp",    "Eyelid L",           "Gaze UD",
    "Gaze LR",           "Gaze LR Left",    "Orb oculi L",        "Levator lab sup a.n L",
    "Levator lab sup L", "Zygomatic maj L", "Zygomatic min L",    "Levator a.oris L",
    "Risorius L",        "Orb oris L",      "Depressor a.oris L", "Depressor lab inf L",
    "Mentalis L",        "Platysma L",      "Jaw open",           "Phoneme A",
    "Phoneme B,M,P",     "Phoneme CH",      "Phoneme D,S,T",      "Phoneme EE",
    "Phoneme EH",        "Phoneme F,V",     "Phoneme I",          "Phoneme K",
    "Phoneme N",         "Phoneme O",       "Phoneme U",          "Phoneme R",
    "Phoneme TH",        "Phoneme W"};
const std::vector<std::string> kRight = {
    "Frontalis R",       "Frontalis RR",    "Corrugator R",       "Depressor sc R",
    "Eyelid R",          "Gaze LR Right",   "Orb oculi R",        "Levator lab sup a.n R",
    "Levator lab sup R", "Zygomatic maj R", "Zygomatic min R",    "Levator a.oris R",
    "Risorius R",        "Orb oris R",      "Depressor a.oris R", "Depressor lab inf R",
    "Mentalis R",        "Platysma R"};

// Definitions in file order.
std::vector<std::string> RecordNames() {
  std::vector<std::string> names;
  for (const std::string &n : kLeftAndMiddle) {
    if (n != "Levator palp") names.push_back(n);
  }
  names.insert(names.end(), kRight.begin(), kRight.end());
  names.insert(names.end(), {"Levator palp", "Nose stop", "Buccinator L", "Buccinator R"});
  return names;
}

// A file name from a definition name: ' ', ',' and '.' become one '_'.
std::string Slug(const std::string &name) {
  std::string out;
  for (const char c : name) {
    const bool gap = c == ' ' || c == ',' || c == '.';
    if (!gap)
      out += c;
    else if (out.empty() || out.back() != '_')
      out += '_';
  }
  return out;
}

// EE spreads as far as a face turned 25 degrees keeps its far corner on the
// mouth's inside: spread further, a grinning photo's far corner opened a
// pixel or three onto the background.
// Its lips part by about 0.06 over rows that clench behind them: parted
// half as far, a closed-mouth photo's opening was two pixels tall, and the
// crowns' edge crossing it showed as scattered single pixels.
const std::map<std::string, morph::MouthShape> kPhonemes = {
    {"Phoneme A", {.jaw = 0.8, .width = 0.35, .upperLip = 0.2}},
    {"Phoneme B,M,P", {.jaw = -0.12, .press = 1.0}},
    {"Phoneme CH", {.jaw = 0.06, .round = 0.9, .upperLip = 0.5, .lowerLip = 0.4}},
    {"Phoneme D,S,T", {.jaw = 0.08, .upperLip = 0.4, .lowerLip = 0.5, .relax = 1.0}},
    {"Phoneme EE", {.jaw = 0.04, .width = 1.7, .upperLip = 0.6, .lowerLip = 0.6, .clench = 1.0}},
    {"Phoneme EH", {.jaw = 0.45, .width = 0.6, .upperLip = 0.2}},
    {"Phoneme F,V", {.upperLip = 1.0, .tuck = 1.0}},
    {"Phoneme I", {.jaw = 0.35, .width = 0.3}},
    {"Phoneme K", {.jaw = 0.22, .upperLip = 0.15, .relax = 1.0}},
    {"Phoneme N", {.jaw = 0.12, .upperLip = 0.3, .lowerLip = 0.3, .relax = 1.0}},
    {"Phoneme O", {.jaw = 0.5, .round = 1.2, .apart = 0.5}},
    {"Phoneme U", {.jaw = 0.06, .round = 1.5, .apart = 1.0}},
    {"Phoneme R", {.jaw = 0.15, .round = 0.6, .upperLip = 0.3}},
    {"Phoneme TH", {.jaw = 0.4, .width = 0.15, .upperLip = 0.25, .tongue = 1.0}},
    {"Phoneme W", {.jaw = 0.04, .round = 1.9, .press = 0.12, .apart = 1.4}},
};

Side SideOf(const std::string &name) {
  const char last = name.back();
  return last == 'L' ? Side::kLeft : last == 'R' ? Side::kRight : Side::kMiddle;
}

// The positive and, for the gaze, negative field of a morph definition.
struct Morph {
  DeformationFile positive;
  std::optional<DeformationFile> negative;
};

std::optional<Morph> MorphOf(const GenericHead &g, const std::string &name) {
  const std::string file = Slug(name) + ".dat", negative = Slug(name) + "_neg.dat";
  const auto gaze = [&](Side side, bool across, double amount) {
    return Morph{morph::EyeGaze(g, side, across, amount, file),
                 morph::EyeGaze(g, side, across, -amount, negative)};
  };
  if (name == "Jaw open") return Morph{morph::JawOpen(g, file), {}};
  if (name == "Eyelid L" || name == "Eyelid R")
    return Morph{morph::EyelidClose(g, SideOf(name), file), {}};
  if (name == "Gaze UD") return gaze(Side::kMiddle, false, kGazeUpDown);
  if (name == "Gaze LR") return gaze(Side::kMiddle, true, kGazeAcross);
  if (name == "Gaze LR Left") return gaze(Side::kLeft, true, kGazeAcross);
  if (name == "Gaze LR Right") return gaze(Side::kRight, true, kGazeAcross);
  if (name == "Orb oculi L" || name == "Orb oculi R")
    return Morph{morph::EyeSqueeze(g, SideOf(name), file), {}};
  if (name == "Orb oris L" || name == "Orb oris R")
    return Morph{morph::LipPurse(g, SideOf(name), file), {}};
  if (name == "Levator palp") return Morph{morph::LidLift(g, file), {}};
  const auto phoneme = kPhonemes.find(name);
  if (phoneme != kPhonemes.end()) return Morph{morph::Mouth(g, phoneme->second, file), {}};
  return std::nullopt;
}

// The wrinkle picture a definition blends in, if any, and its weight.
struct Furrows {
  furrow::Kind kind;
  double contrast = 1.0;
};

std::optional<Furrows> FurrowOf(const std::string &name) {
  const auto starts = [&](const char *prefix) { return name.rfind(prefix, 0) == 0; };
  if (name == "Frontalis LL" || name == "Frontalis RR") return Furrows{furrow::kForehead};
  if (starts("Frontalis")) return Furrows{furrow::kForeheadInner};
  if (starts("Corrugator")) return Furrows{furrow::kFrown};
  if (name == "Procerus") return Furrows{furrow::kNoseRoot};
  if (starts("Zygomatic maj")) return Furrows{furrow::kSmileFolds};
  // The minor lifts the lip beside the fold and deepens it less.
  if (starts("Zygomatic min")) return Furrows{furrow::kSmileFolds, 0.6};
  if (starts("Orb oculi")) return Furrows{furrow::kEyeCorners};
  if (starts("Mentalis")) return Furrows{furrow::kChin};
  return std::nullopt;
}

}  // namespace

const std::vector<std::string> &SliderNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = kLeftAndMiddle;
    all.insert(all.end(), kRight.begin(), kRight.end());
    return all;
  }();
  return names;
}

MuscleSet BuildMuscleSet(const GenericHead &generic) {
  MuscleSet set;
  const furrow::Canvas canvas = furrow::CanvasOf(generic);
  for (const std::string &name : RecordNames()) {
    MuscleRecord record;
    if (auto muscle = linear::Place(generic, name, "field_" + Slug(name) + ".txt")) {
      record = muscle->record;
      set.headFields.push_back(std::move(muscle->field));
    } else if (auto m = MorphOf(generic, name)) {
      record.name = name;
      record.deformation = m->positive.name;
      set.deformations.push_back(std::move(m->positive));
      if (m->negative) {
        record.deformationNegative = m->negative->name;
        set.deformations.push_back(std::move(*m->negative));
      }
    } else if (name == "Nose stop") {
      record = linear::NoseStop(generic);
    } else {
      record.name = name;  // acts on nothing: the check refuses it
    }
    if (const auto furrows = FurrowOf(name)) {
      record.furrows = furrow::PictureName(furrows->kind, SideOf(name), canvas.brow);
      const auto drawn = [&](const FurrowPicture &p) { return p.name == record.furrows; };
      if (std::none_of(set.furrows.begin(), set.furrows.end(), drawn))
        set.furrows.push_back(furrow::Draw(furrows->kind, SideOf(name), canvas));
      record.contrastFurrows = furrows->contrast;
      record.warpLandmarks = furrow::Landmarks(furrows->kind);
    }
    set.records.push_back(std::move(record));
  }
  return set;
}

}  // namespace datagen
