// Everything of the data folder except the big lookup tables: the four base
// heads, the point-to-vertex map, the inner-lip ring, the frontal grids, the
// alpha mask with its grid, the teeth and socket textures; and a preview of
// each head.
#pragma once

#include <array>
#include <string>

#include "data_files.h"
#include "eye_regions.h"
#include "feature_vertices.h"
#include "mesh.h"
#include "teeth_regions.h"
#include "vertex_roles.h"

namespace datagen {

// The face vertices the fit places the teeth by.
inline constexpr teeth::Anchors kTeethAnchors{roles::kUpperInnerLip, roles::kLowerInnerLip,
                                              roles::kTeethAnchor};

// The generic head in its four expressions, with the numbering of its face
// vertices, the vertex of each feature point and the shapes of its eyes.
struct GenericHead {
  Region naturalNeutral;  // the neutral face in grid order, before renumbering
  FaceNumbering numbering;
  FeatureVertices map;
  std::array<eye::Shape, 2> eyes;            // eye 1 (the image's left), eye 2
  std::array<Head, kExpressionCount> heads;  // as the base-head files hold them
};

GenericHead BuildGenericHead();

// The 66 points of a 512 x 512 picture of the frontal neutral face (the
// frontal grid moved from the centre to the top-left corner): the grid of
// the alpha mask and of every picture drawn on that face.
std::vector<GridPoint> FacePictureGrid(const GenericHead &generic);

// folder ends with a separator; "wrl/" is made inside it. preview is a
// folder for the OBJ and PNG previews (made when missing). Returns false
// when a file cannot be written.
bool WriteHeadFolder(const std::string &folder, const std::string &preview);

}  // namespace datagen
