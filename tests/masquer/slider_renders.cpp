/*
 * Builds the slider scene and drives it. SetUp writes a flat background image and points the
 * effect at the photo over it. StartRenders must run after SetUp: it starts the session, collects
 * every float slider after "Muscles L" and "Muscles R" into sliders_, and finds "OY". Render and
 * RenderKeyed set stream constants and then draw a frame; Key writes keyframes; ClearSliders puts
 * every slider back to a constant 0.
 */
#include "slider_renders.h"

namespace masquer::testing {
namespace {

constexpr int kSide = 512;  // the sample photo's size
// The head about half the frame wide, in the middle: large enough for the
// small muscles to show.
constexpr double kHeadSize = 320;

// "Muscles L" holds the left sliders and those of the middle and both
// sides ("Phoneme R" among them), "Muscles R" the right ones.
Side SideOf(const std::string &name, bool right_group) {
  // In the right group, a name without a right suffix is kEither, never kLeft. In the left group,
  // "Phoneme R" ends with neither " L", " LL" nor " Left", so it is kEither.
  if (right_group)
    return name.ends_with(" R") || name.ends_with(" RR") || name.ends_with(" Right")
               ? Side::kRight
               : Side::kEither;
  return name.ends_with(" L") || name.ends_with(" LL") || name.ends_with(" Left") ? Side::kLeft
                                                                                  : Side::kEither;
}

}  // namespace

void SliderRenders::SetUp() {
  MasquerFixture::SetUp();
  // The fill sets every byte to 255, and the loop overwrites only the three colour bytes, so each
  // pixel is kBackground with alpha 255.
  Image flat{kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4, 255)};
  for (size_t p = 0; p < flat.rgba.size(); p += 4)
    std::copy(kBackground.begin(), kBackground.end(), &flat.rgba[p]);
  mqhost::SavePng(dir_ + "/flat.png", flat);
  const std::string photo = SourcePath("samples/astronaut.png");
  doc_["project"] = "Expression check";
  doc_["composition"]["duration"] = 600;
  doc_["layers"] = {{{"name", "face"}, {"file", photo}}, {{"name", "flat"}, {"file", "flat.png"}}};
  nlohmann::json &params = doc_["effect"]["params"];
  params = {{"Face Layer", "face"},
            {"Bottom Layer", "flat"},
            {"Total amount", 100},
            {"Coords", {kSide / 2, kSide / 2}},
            {"Size", kHeadSize}};
}

void SliderRenders::StartRenders() {
  HostSession &s = Start();
  const std::vector<PF_ParamDef> &defs = s.state().defs;
  const int32_t first = s.ParamIndex("Muscles L"), second = s.ParamIndex("Muscles R");
  // A group's sliders are the float sliders right after its header. The scan stops at the first
  // parameter of another type, so such a parameter must follow each group. A slider counts as
  // negative when its slider minimum is below 0.
  for (int32_t group : {first, second})
    for (int32_t i = group + 1; defs[i].param_type == PF_Param_FLOAT_SLIDER; ++i)
      sliders_.push_back(
          {defs[i].name, i, defs[i].u.fs_d.slider_min < 0, SideOf(defs[i].name, group == second)});
  oy_ = s.ParamIndex("OY");
}

void SliderRenders::SetConstant(int32_t index, double value) {
  session_->state().streams[index].SetConstant({value, 0, 0, 0});
}

// The slider goes back to 0 after the frame so the next Render starts from the neutral head, while
// "OY" keeps the value just set.
Image SliderRenders::Render(double oy, const Slider *slider, double value) {
  SetConstant(oy_, oy);
  if (slider) SetConstant(slider->index, value);
  Image frame;
  EXPECT_EQ(session_->Render(0, &frame), PF_Err_NONE);
  if (slider) SetConstant(slider->index, 0);
  return frame;
}

// Key k lands at k × step × time_step. With values {0, 100} and step 10, the keys are at time 0
// and at ten time steps.
void SliderRenders::Key(const Slider &slider, const std::vector<double> &values, int step) {
  mqhost::Stream &stream = session_->state().streams[slider.index];
  for (size_t k = 0; k < values.size(); ++k)
    stream.PutKey(static_cast<double>(k) * step * session_->state().scene.time_step,
                  {values[k], 0, 0, 0});
}

// Only "OY" is forced to a constant; the slider streams keep whatever keys or constants they hold.
Image SliderRenders::RenderKeyed(int32_t frame) {
  SetConstant(oy_, 0);
  Image out;
  EXPECT_EQ(session_->Render(frame, &out), PF_Err_NONE);
  return out;
}

void SliderRenders::ClearSliders() {
  for (const Slider &slider : sliders_) SetConstant(slider.index, 0);
}

}  // namespace masquer::testing
