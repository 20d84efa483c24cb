#include "frontal_projection.h"

#include <cmath>

namespace datagen {

PixelOffset ProjectFrontal(Vec3 point, int size) {
  const float perspective = 1.0f;
  const float distance = 400.0f / perspective;
  const float nearPlane = distance - 4.0f;
  // The frustum: the field of view's half-angle tangent, then the scales.
  const float f = std::tan(float(double(perspective * 3.1415927f) / 360.0));
  const float top = nearPlane * f;
  const float right = top * 1.0f;
  const float twiceNear = float(2.0 * double(nearPlane));
  const float p0 = twiceNear / (2.0f * right);
  const float p5 = twiceNear / (2.0f * top);
  // Eye space: moved away by the distance and up by the camera offset.
  const float ex = float(point.x);
  const float ey = float(point.y) - float(kViewCentreY);
  const float ez = float(point.z) + -distance;
  const float cx = p0 * ex, cy = p5 * ey, w = -ez;
  const float inv = float(1.0 / double(w));
  const float nx = cx * inv, ny = cy * inv;
  const float winX = float((double(nx) * 0.5 + 0.5) * double(size - 1));
  const float winY = float((double(ny) * 0.5 + 0.5) * double(size - 1));
  const int half = int(float(size) * 0.5f);
  return {int(winX) - half, (size - int(winY)) - half};
}

}  // namespace datagen
