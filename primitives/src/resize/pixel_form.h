// The pixel layouts of the resize engine. A form says how many elements of
// each pixel are computed and how far apart pixels lie; AC4 computes three
// of four elements and never writes the fourth.
#pragma once

#include <cstdint>

#include "primitives/resize.h"

namespace prim::resize {

enum class Form { kC1, kC3, kAC4, kC4 };

template <int Computed, int Stride>
struct PixelForm {
  static constexpr int kComputed = Computed;  // elements computed a pixel
  static constexpr int kStride = Stride;      // elements between pixels
};
using FormC1 = PixelForm<1, 1>;
using FormC3 = PixelForm<3, 3>;
using FormAC4 = PixelForm<3, 4>;
using FormC4 = PixelForm<4, 4>;

// The form of (channels, channelForm): channelForm 1 is C1, 4 is C4, any
// other value the three-channel form, C3 or AC4 by the pixel distance.
// Planar images are resized plane by plane, so their form is C1 whatever
// the arguments. False for a combination with no defined layout.
inline bool FormOf(int32_t channels, int32_t channelForm, bool planar, Form *form) {
  if (planar) {
    *form = Form::kC1;
    return true;
  }
  if (channelForm == 1) {
    *form = Form::kC1;
    return channels == 1;
  }
  if (channelForm == 4) {
    *form = Form::kC4;
    return channels == 4;
  }
  *form = channels == 3 ? Form::kC3 : Form::kAC4;
  return channels == 3 || channels == 4;
}

// Elements computed per pixel and pixel distance of a form.
inline int32_t ComputedOf(Form form) { return form == Form::kC1 ? 1 : form == Form::kC4 ? 4 : 3; }
inline int32_t StrideOf(Form form) { return form == Form::kC1 ? 1 : form == Form::kC3 ? 3 : 4; }

// Runs body.template operator()<F>() with the PixelForm type of a form.
template <class Body>
void WithForm(Form form, Body &&body) {
  switch (form) {
    case Form::kC1:
      body.template operator()<FormC1>();
      break;
    case Form::kC3:
      body.template operator()<FormC3>();
      break;
    case Form::kAC4:
      body.template operator()<FormAC4>();
      break;
    case Form::kC4:
      body.template operator()<FormC4>();
      break;
  }
}

// Size in bytes of an element type (PRIM_ELEMENT_*); 0 for an unknown type.
inline int32_t ElementSize(int32_t elementType) {
  switch (elementType) {
    case PRIM_ELEMENT_8U:
      return 1;
    case PRIM_ELEMENT_16U:
    case PRIM_ELEMENT_16S:
      return 2;
    case PRIM_ELEMENT_32F:
      return 4;
    default:
      return 0;
  }
}

}  // namespace prim::resize
