// The muscle sliders rendered through the plug-in as a host drives it: the
// sample photo's head drawn large in the middle of the frame over a flat
// background colour that the photo does not contain, "Total amount" 100,
// one slider at a time and the head turned by "OY".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "masquer_fixture.h"

namespace masquer::testing {

// The image side a slider acts on: "L" is the image's left.
enum class Side { kLeft, kRight, kEither };

struct Slider {
  std::string name;
  int32_t index = 0;      // parameter index
  bool negative = false;  // the slider reaches below 0
  Side side = Side::kEither;
};

class SliderRenders : public MasquerFixture {
 protected:
  static constexpr std::array<uint8_t, 3> kBackground{0, 255, 128};

  // The scene: the photo as face layer and effect layer, a flat layer of
  // kBackground as the bottom layer, "Size" 320 at the frame's centre.
  void SetUp() override;

  // Starts the session and reads the 56 muscle sliders from the effect's
  // parameters ("Muscles L" then "Muscles R").
  void StartRenders();

  // The frame with every muscle slider at 0 but `slider` at `value` (none:
  // the neutral head) and "OY" at `oy` degrees, each set as the stream's
  // constant. The slider goes back to 0 afterwards.
  Image Render(double oy, const Slider *slider = nullptr, double value = 0);

  // Keyframes on a slider's stream: values[k] at frame k x step, linear in
  // between and held after the last.
  void Key(const Slider &slider, const std::vector<double> &values, int step);
  // The frame at `frame` of the streams as they are, "OY" at 0.
  Image RenderKeyed(int32_t frame);
  // Every muscle slider back to a constant 0.
  void ClearSliders();

  std::vector<Slider> sliders_;

 private:
  void SetConstant(int32_t index, double value);
  int32_t oy_ = 0;
};

}  // namespace masquer::testing
