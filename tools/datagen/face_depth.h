// The depth of the face region as the renderer sees it from the front: the
// largest model z of the face's drawn triangles over a point. The face's
// flat quads stray from the head's surface by up to a few hundredths of a
// unit where it bends sharply (the rims of the eye sockets), so what must
// lie in front of the face is placed by this depth, not by the surface's.
#pragma once

#include <vector>

#include "mesh.h"

namespace datagen {

class FaceDepth {
 public:
  // The triangles of the face's quads (as the renderer splits them) that
  // face the viewer's side of the head.
  explicit FaceDepth(const Region &face);

  // The depth at model (x, y); -infinity where no triangle lies.
  double At(double x, double y) const;

 private:
  struct Triangle {
    Vec3 a, b, c;
  };
  // Triangles binned into square cells of kCell units over the front.
  static constexpr double kCell = 0.05, kLeft = -2.0, kBottom = -3.5;
  static constexpr int kCellsAcross = 80, kCellsUp = 120;
  std::vector<Triangle> triangles_;
  std::vector<std::vector<int>> cells_;
};

}  // namespace datagen
