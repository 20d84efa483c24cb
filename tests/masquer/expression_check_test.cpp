// The check of the 56 muscle sliders on the sample photo, through the
// plug-in: every slider at 25, 50 and 100 (and -100 where it reaches
// below 0), "Total amount" 100, the head frontal and turned 25 degrees each
// way over a flat colour. In every frame no background shows inside the
// head and the head is one piece; at 100 (frontal) each slider changes a
// visible area on its own side of the face; the visemes that should differ
// differ in the mouth. Each view is a test of its own; each prints its
// verdicts slider by slider and writes its contact sheets and verdicts to
// <build>/expression-check/.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "frame_measures.h"
#include "slider_renders.h"
#include "tile_sheet.h"

namespace masquer::testing {
namespace {

enum Criterion { kHoles, kPieces, kVisible, kOwnSide, kVisemesDiffer };
const char *const kCriterionNames[] = {"background inside the head", "head in more than one piece",
                                       "no visible change at 100", "change not on its own side",
                                       "visemes alike in the mouth"};

// What fails each criterion on today's data: the frame criteria (holes,
// pieces) by slider and view, "<slider> (OY <degrees>)" ("neutral" for the
// neutral head); the others by slider name; viseme pairs as "<first> /
// <second>" in slider order. A mend that makes one pass removes it here:
// the check fails on a failure that is not listed and on a listed one that
// passes.
const std::map<Criterion, std::set<std::string>> kKnownFailures = {
    {kHoles, {}}, {kPieces, {}}, {kVisible, {}}, {kOwnSide, {}}, {kVisemesDiffer, {}},
};

// Measures, for the sample photo's 512 x 512 frames.
constexpr float kBackgroundShare =
    0.25f;                            // pixels showing this much of the flat colour: background
constexpr int kOutlineMargin = 6;     // the neutral outline, eroded by this, may hold no background
constexpr int kChangeThreshold = 24;  // a pixel changed: R, G or B moved by more than this
constexpr int kMinVisible = 300;      // changed pixels a slider at 100 must show
constexpr double kMinOwnShare = 0.75;      // share of them on the slider's side
constexpr int kMinVisemeDifference = 600;  // changed mouth pixels between two visemes
const double kValues[] = {25, 50, 100};
// Visemes that may share one shape.
const std::set<std::string> kMayShare = {"Phoneme D,S,T", "Phoneme K", "Phoneme N"};
// A spoken phrase, "Masquer speaks", as visemes keyed every kPhraseStep frames.
const std::vector<std::pair<std::string, std::string>> kPhrase = {
    {"M", "Phoneme B,M,P"}, {"A", "Phoneme A"},     {"S", "Phoneme D,S,T"}, {"K", "Phoneme K"},
    {"ER", "Phoneme R"},    {"S", "Phoneme D,S,T"}, {"P", "Phoneme B,M,P"}, {"EE", "Phoneme EE"},
    {"K", "Phoneme K"},     {"S", "Phoneme D,S,T"}};
constexpr int kPhraseStep = 2;

constexpr int kShrink = 2;  // contact sheet tiles: the head's box halved
constexpr std::array<uint8_t, 4> kHoleMark{255, 0, 255, 255};

std::string ValueText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string ViewText(double oy) { return "OY " + ValueText(oy); }

// Words of `text` in lines no wider than `width` pixels.
std::string Wrapped(const std::string &text, int width) {
  std::istringstream words(text);
  std::string out, line, word;
  while (words >> word) {
    if (!line.empty() && datatest::TextWidth(line + " " + word, 1) > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line;
}

class ExpressionCheck : public SliderRenders {
 protected:
  struct View {
    double oy = 0;
    Image neutral;
    Mask outline;  // the neutral head's, filled and eroded
    std::vector<datatest::SheetTile> all,
        full;  // every frame; the neutral head and full amounts only
  };

  // Failing names and what failed, by criterion.
  std::map<Criterion, std::map<std::string, std::string>> failed_;
  std::map<std::string, std::string> measured_;  // the visible change and own share by slider
  std::map<std::string, Image> visemes_;         // frontal frames at 100
  Box head_, crop_, mouth_;
  int midline_ = 0;

  void Fail(Criterion c, const std::string &name, const std::string &what) {
    std::string &text = failed_[c][name];
    text += (text.empty() ? "" : ", ") + what;
  }

  // What a frame shows on the sheet: its holes marked and its faults named.
  struct FrameVerdict {
    Mask holes;
    std::string tags;
  };

  // Frame criteria: holes and pieces.
  FrameVerdict CheckFrame(const View &view, const Image &frame, const std::string &name,
                          const std::string &at) {
    const Mask background = BackgroundOf(frame, kBackground, kBackgroundShare);
    FrameVerdict verdict{Holes(background, view.outline), ""};
    const std::string key = name + " (" + ViewText(view.oy) + ")";
    if (const int holes = verdict.holes.Count()) {
      const Box where = BoundsOf(verdict.holes);
      Fail(kHoles, key,
           at + ": " + std::to_string(holes) + " px in " + std::to_string(where.x0) + "," +
               std::to_string(where.y0) + "-" + std::to_string(where.x1) + "," +
               std::to_string(where.y1));
      verdict.tags += " HOLE " + std::to_string(holes);
    }
    const size_t pieces = PieceSizes(background).size();
    if (pieces != 1) {
      Fail(kPieces, key, at + ": " + std::to_string(pieces) + " pieces");
      verdict.tags += " PIECES " + std::to_string(pieces);
    }
    return verdict;
  }

  // The visible change of a slider at 100 and where it lies.
  std::string CheckChange(const Slider &slider, const Image &neutral, const Image &frame) {
    const Change change =
        Changed(neutral, frame, {0, 0, frame.width, frame.height}, kChangeThreshold, midline_);
    const int own = slider.side == Side::kLeft ? change.left : change.pixels - change.left;
    const double share = change.pixels ? double(own) / change.pixels : 0;
    std::ostringstream m;
    m << change.pixels << " px";
    if (slider.side != Side::kEither)
      m << ", " << std::fixed << std::setprecision(2) << share << " on its side";
    measured_[slider.name] = m.str();
    std::string tags;
    if (change.pixels < kMinVisible) {
      Fail(kVisible, slider.name, std::to_string(change.pixels) + " px");
      tags += " FAINT";
    }
    if (slider.side != Side::kEither && change.pixels && share < kMinOwnShare) {
      Fail(kOwnSide, slider.name, ValueText(share));
      tags += " SIDE";
    }
    return tags;
  }

  // The tile of a frame: holes in magenta, the label red when it failed.
  datatest::SheetTile Tile(Image frame, const std::string &label, const FrameVerdict &verdict) {
    for (size_t p = 0; p < verdict.holes.on.size(); ++p)
      if (verdict.holes.on[p]) std::copy(kHoleMark.begin(), kHoleMark.end(), &frame.rgba[p * 4]);
    const std::string &tags = verdict.tags;
    const std::string text =
        Wrapped(label, crop_.Width() / kShrink - 6) + (tags.empty() ? "" : "\n" + tags.substr(1));
    return {datatest::ShrinkOverWhite(frame.rgba.data(), frame.width, frame.height, crop_.x0,
                                      crop_.y0, crop_.Width(), crop_.Height(), kShrink),
            text, tags.empty() ? datatest::Rgb{0, 0, 0} : datatest::Rgb{210, 0, 0}};
  }

  // The frontal neutral head fixes the boxes: the tiles' crop, the mouth
  // and the midline.
  void PlaceBoxes(const Image &neutral) {
    Mask head = BackgroundOf(neutral, kBackground, kBackgroundShare);
    for (uint8_t &v : head.on) v = !v;
    head_ = BoundsOf(head);
    const int mx = head_.Width() / 10, my = head_.Height() / 20;
    crop_ = {std::max(0, head_.x0 - mx), std::max(0, head_.y0 - my), 0, 0};
    crop_.x1 = std::min(neutral.width, crop_.x0 + (head_.Width() + 2 * mx) / kShrink * kShrink);
    crop_.y1 = std::min(neutral.height, crop_.y0 + (head_.Height() + 2 * my) / kShrink * kShrink);
    mouth_ = {head_.x0 + head_.Width() / 4, head_.y0 + head_.Height() * 6 / 10,
              head_.x1 - head_.Width() / 4, head_.y0 + head_.Height() * 92 / 100};
    midline_ = (head_.x0 + head_.x1) / 2;
  }

  // A view begins with its neutral head, which gives it its outline.
  View StartView(double oy) {
    View view{oy, Render(oy), {}, {}, {}};
    if (oy == 0) PlaceBoxes(view.neutral);
    view.outline = Eroded(FilledOutline(BackgroundOf(view.neutral, kBackground, kBackgroundShare)),
                          kOutlineMargin);
    view.all.push_back(Tile(view.neutral, "NEUTRAL " + ViewText(oy),
                            CheckFrame(view, view.neutral, "neutral", "at 0")));
    view.full.push_back(view.all.back());
    return view;
  }

  // One slider's frame measured and put on the view's sheets.
  void RenderSlider(View &view, const Slider &slider, double v) {
    const Image frame = Render(view.oy, &slider, v);
    FrameVerdict verdict = CheckFrame(view, frame, slider.name, "at " + ValueText(v));
    if (view.oy == 0 && v == 100) {
      verdict.tags += CheckChange(slider, view.neutral, frame);
      if (slider.name.rfind("Phoneme ", 0) == 0) visemes_[slider.name] = frame;
    }
    view.all.push_back(Tile(frame, slider.name + " = " + ValueText(v), verdict));
    if (v == 100 || v == -100) view.full.push_back(view.all.back());
  }

  View RenderView(double oy) {
    View view = StartView(oy);
    for (const Slider &slider : sliders_) {
      std::vector<double> values(std::begin(kValues), std::end(kValues));
      if (slider.negative) values.push_back(-100);
      for (double v : values) RenderSlider(view, slider, v);
    }
    return view;
  }

  const Slider &Named(const std::string &name) const {
    return *std::find_if(sliders_.begin(), sliders_.end(),
                         [&](const Slider &s) { return s.name == name; });
  }

  void CheckVisemes(std::ostream &out) {
    out << "\nchanged mouth pixels between visemes at 100 (frontal):\n";
    for (const Slider &a : sliders_) {
      if (!visemes_.count(a.name)) continue;
      out << std::setw(15) << a.name;
      for (const Slider &b : sliders_) {
        if (!visemes_.count(b.name)) continue;
        const int pixels =
            Changed(visemes_[a.name], visemes_[b.name], mouth_, kChangeThreshold, 0).pixels;
        out << std::setw(6) << pixels;
        const bool may_share = kMayShare.count(a.name) && kMayShare.count(b.name);
        if (a.index < b.index && !may_share && pixels < kMinVisemeDifference)
          Fail(kVisemesDiffer, a.name + " / " + b.name, std::to_string(pixels) + " px");
      }
      out << "\n";
    }
  }

  void WritePhrase(const std::filesystem::path &folder) {
    std::map<std::string, const Slider *> by_name;
    for (const Slider &s : sliders_) by_name[s.name] = &s;
    std::map<std::string, std::vector<double>> keys;  // neutral, the phrase, neutral
    for (const auto &[letters, viseme] : kPhrase) keys[viseme].clear();
    for (auto &[viseme, values] : keys) {
      values.push_back(0);
      for (const auto &sound : kPhrase) values.push_back(sound.second == viseme ? 100 : 0);
      values.push_back(0);
      Key(*by_name.at(viseme), values, kPhraseStep);
    }
    const Box box = mouth_;
    std::vector<datatest::SheetTile> tiles;
    const int frames = int(kPhrase.size() + 1) * kPhraseStep + 1;
    for (int f = 0; f < frames; ++f) {
      const Image frame = RenderKeyed(f);
      const int k = f / kPhraseStep - 1;
      const std::string label =
          f % kPhraseStep || k < 0 || k >= int(kPhrase.size()) ? "" : kPhrase[k].first;
      tiles.push_back({datatest::ShrinkOverWhite(frame.rgba.data(), frame.width, frame.height,
                                                 box.x0, box.y0, box.Width(), box.Height(), 1),
                       label,
                       {0, 0, 0}});
    }
    ClearSliders();
    EXPECT_TRUE(
        datatest::WriteTileSheet((folder / "phrase.png").string(), tiles,
                                 {box.Width(), box.Height(), int(tiles.size() + 1) / 2, 1, 2}));
  }

  // One line a slider: its change at 100 and the criteria it fails.
  void SliderVerdicts(std::ostream &out, double oy) {
    out << "\nslider verdicts, " << ViewText(oy)
        << (oy == 0 ? " (change at 100; failed criteria):\n" : " (failed criteria):\n");
    for (const Slider &s : sliders_) {
      std::string failed;
      for (int c = kHoles; c < kVisemesDiffer; ++c) {
        const std::string key = c <= kPieces ? s.name + " (" + ViewText(oy) + ")" : s.name;
        if (failed_[Criterion(c)].count(key))
          failed += std::string(failed.empty() ? "" : "; ") + kCriterionNames[c] +
                    (kKnownFailures.at(Criterion(c)).count(key) ? " (known)" : " (NEW)");
      }
      out << "  " << std::left << std::setw(24) << s.name << std::right << std::setw(30)
          << measured_[s.name] << "  " << (failed.empty() ? "ok" : failed) << "\n";
    }
  }

  // Failures against the known ones of the view's criteria (the frame
  // criteria of this view; the others frontal only), one line each.
  void Compare(std::ostream &out, double oy) {
    const std::string view = " (" + ViewText(oy) + ")";
    for (int c = kHoles; c <= (oy == 0 ? kVisemesDiffer : kPieces); ++c) {
      const auto criterion = static_cast<Criterion>(c);
      const std::map<std::string, std::string> &now = failed_[criterion];
      std::set<std::string> known;
      for (const std::string &name : kKnownFailures.at(criterion))
        if (c > kPieces || (name.size() > view.size() && name.ends_with(view))) known.insert(name);
      out << "\n" << kCriterionNames[c] << ": " << now.size() << " failing\n";
      for (const auto &[name, what] : now) {
        out << "  " << name << ": " << what << (known.count(name) ? " (known)" : " (NEW)") << "\n";
        EXPECT_TRUE(known.count(name)) << kCriterionNames[c] << ": " << name << ": " << what;
      }
      for (const std::string &name : known)
        EXPECT_TRUE(now.count(name)) << kCriterionNames[c] << ": " << name
                                     << " passes now: take it out of the known failures";
    }
  }

  // One view: its frames measured against the known failures, its sheets
  // and verdicts written; the frontal view also writes the spoken phrase.
  void CheckView(double oy) {
    StartRenders();
    ASSERT_EQ(sliders_.size(), 56u);
    if (oy != 0) PlaceBoxes(Render(0));
    const std::filesystem::path folder =
        std::filesystem::path(MASQUER_BINARY_DIR) / "expression-check";
    std::filesystem::create_directories(folder);
    const View view = RenderView(oy);
    ASSERT_GT(head_.Width(), 100);
    const std::string name = oy == 0 ? "frontal" : "turned" + ValueText(oy);
    const int tile_w = crop_.Width() / kShrink, tile_h = crop_.Height() / kShrink;
    EXPECT_TRUE(datatest::WriteTileSheet((folder / (name + ".png")).string(), view.all,
                                         {tile_w, tile_h, 12, 3, 1}));
    EXPECT_TRUE(datatest::WriteTileSheet((folder / (name + "-full.png")).string(), view.full,
                                         {tile_w, tile_h, 8, 3, 1}));

    std::ostringstream out;
    out << "head box " << head_.x0 << "," << head_.y0 << "-" << head_.x1 << "," << head_.y1
        << ", mouth box " << mouth_.x0 << "," << mouth_.y0 << "-" << mouth_.x1 << "," << mouth_.y1
        << ", midline x " << midline_ << "\n";
    if (oy == 0) {
      WritePhrase(folder);
      CheckVisemes(out);
    }
    SliderVerdicts(out, oy);
    Compare(out, oy);
    std::cout << out.str();
    std::ofstream(folder / ("verdicts-" + name + ".txt")) << out.str();
    session_->Finish();
  }
};

TEST_F(ExpressionCheck, BackgroundColourIsNotInThePhoto) {
  const Image photo = mqhost::LoadImage(SourcePath("samples/astronaut.png"));
  float most = 0;
  for (size_t p = 0; p < photo.rgba.size(); p += 4)
    most = std::max(most, BackgroundShare(&photo.rgba[p], kBackground));
  EXPECT_LT(most, kBackgroundShare / 2);
}

TEST_F(ExpressionCheck, Frontal) { CheckView(0); }
TEST_F(ExpressionCheck, TurnedBy25) { CheckView(25); }
TEST_F(ExpressionCheck, TurnedByMinus25) { CheckView(-25); }

// The mouth opened wide or spread with the head turned 30 degrees each way:
// nothing of the background past the far mouth corner, the head one piece.
TEST_F(ExpressionCheck, OpenMouthTurnedBy30) {
  StartRenders();
  PlaceBoxes(Render(0));
  for (double oy : {30.0, -30.0}) {
    View view = StartView(oy);
    for (const char *name : {"Jaw open", "Phoneme A", "Phoneme EE"})
      for (double v : kValues) RenderSlider(view, Named(name), v);
  }
  for (Criterion c : {kHoles, kPieces})
    for (const auto &[name, what] : failed_[c])
      ADD_FAILURE() << kCriterionNames[c] << ": " << name << ": " << what;
  session_->Finish();
}

// The sample's photo smiles with its teeth showing, so its head holds the
// rows of teeth in a closed bite across the open lips, and the mouth shows
// hardly any of its dark inside: the round, narrow mouths of U and W open
// onto it, the upper teeth at most along the opening's top. The inside is
// a dark red; the teeth shaded into the mouth's corners stay ivory-brown and
// do not count.
TEST_F(ExpressionCheck, RoundNarrowMouthsShowTheDarkInside) {
  StartRenders();
  const Image neutral = Render(0);
  PlaceBoxes(neutral);
  const auto dark = [&](const Image &frame) {
    int count = 0;
    for (int y = mouth_.y0; y < mouth_.y1; ++y) {
      for (int x = mouth_.x0; x < mouth_.x1; ++x) {
        const uint8_t *p = &frame.rgba[(size_t(y) * frame.width + x) * 4];
        count += std::max({p[0], p[1], p[2]}) < 100 && p[1] < 0.6 * p[0];
      }
    }
    return count;
  };
  const int before = dark(neutral);
  for (const char *name : {"Phoneme U", "Phoneme W"}) {
    const int after = dark(Render(0, &Named(name), 100));
    std::cout << name << ": " << after << " dark pixels in the mouth, neutral " << before << "\n";
    EXPECT_GT(after, 4 * before) << name;
  }
  session_->Finish();
}

// A data folder of the generated data in which the deformation files named
// are the generated ones times a factor (Sculpt_res/ and expr/ hold links
// to the generated files but for those).
std::string DataWithScaledMorphs(const std::string &dir,
                                 const std::map<std::string, float> &factors) {
  namespace fs = std::filesystem;
  const std::string data = MakeDataFolder(dir, 59);
  const fs::path res = fs::path(data) / "Sculpt_res",
                 generated = fs::path(MASQUER_DATA_DIR) / "Sculpt_res";
  fs::remove(res);
  fs::create_directories(res / "expr");
  for (const fs::directory_entry &e : fs::directory_iterator(generated))
    if (e.path().filename() != "expr") fs::create_symlink(e.path(), res / e.path().filename());
  for (const fs::directory_entry &e : fs::directory_iterator(generated / "expr")) {
    const std::string name = e.path().filename().string();
    if (!factors.count(name)) {
      fs::create_symlink(e.path(), res / "expr" / name);
      continue;
    }
    // Per region: an int32 count, then that many float32 x y z.
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = 0; at + 4 <= bytes.size();) {
      int32_t count;
      std::memcpy(&count, &bytes[at], 4);
      at += 4;
      for (int32_t k = 0; k < 3 * count; ++k, at += 4) {
        float v;
        std::memcpy(&v, &bytes[at], 4);
        v *= factors.at(name);
        std::memcpy(&bytes[at], &v, 4);
      }
    }
    std::ofstream(res / "expr" / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return data;
}

// The check catches broken data: "Jaw open" pulling the chin up into the
// face (its deformation turned round and doubled) shows background inside
// the head, and "Phoneme A" without its deformation changes nothing.
TEST_F(ExpressionCheck, CatchesABrokenSlider) {
  const std::string data =
      DataWithScaledMorphs(dir_, {{"Jaw_open.dat", -2.0f}, {"Phoneme_A.dat", 0.0f}});
  WriteSettings("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\MasquerPlugin]\n\"path\"=\"" + data +
                "\"\n");
  StartRenders();
  View view = StartView(0);
  for (const char *name : {"Jaw open", "Phoneme A"}) RenderSlider(view, Named(name), 100);
  EXPECT_EQ(failed_[kHoles].count("neutral (OY 0)"), 0u);
  ASSERT_EQ(failed_[kHoles].count("Jaw open (OY 0)"), 1u);
  EXPECT_GT(std::stoi(failed_[kHoles]["Jaw open (OY 0)"].substr(std::string("at 100: ").size())),
            1000);  // pixels
  // The dead slider draws the neutral head: faint, and nothing else.
  EXPECT_EQ(failed_[kVisible].count("Phoneme A"), 1u);
  EXPECT_EQ(failed_[kHoles].count("Phoneme A (OY 0)"), 0u);
  EXPECT_EQ(failed_[kPieces].size(), 0u);
}

}  // namespace
}  // namespace masquer::testing
