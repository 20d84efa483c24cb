/*
 * Builds the generic head and writes its folder. BuildGenericHead makes the neutral face, its
 * numbering and the feature-vertex map, shapes the left eye from the neutral lids and mirrors it,
 * then builds one head per expression. WriteHeadFolder writes each head and its preview, then the
 * point map, mouth ring, grids, alpha mask and textures. FacePictureGrid turns the frontal offsets
 * into pixel coordinates of the square picture.
 */
#include "head_folder.h"

#include <filesystem>
#include <memory>

#include "expressions.h"
#include "eye_regions.h"
#include "face_grid.h"
#include "frontal_grids.h"
#include "preview.h"
#include "teeth_regions.h"
#include "textures.h"

namespace datagen {
namespace {

const char *const kHeadNames[kExpressionCount] = {"CloseNeutral", "OpenNeutral", "CloseSmile",
                                                  "OpenSmile"};

// The base head of an expression, given the neutral face as the heads number
// it.
Head BuildHead(const GenericHead &g, const Region &neutral, Expression expression) {
  Head head;
  // Renumbering makes the face's vertex indices agree with g.map and with the neutral face passed
  // in.
  head[kFace] = Renumbered(ExpressFace(g.naturalNeutral, expression), g.numbering.number);
  head[kEye1] = eye::BuildEye(g.eyes[0]);
  head[kEye2] = eye::BuildEye(g.eyes[1]);
  // The teeth are placed from this expression's face measured against the neutral one.
  teeth::Teeth t = teeth::BuildTeeth(head[kFace], neutral, kTeethAnchors, expression);
  head[kUpperTeeth] = std::move(t.upper);
  head[kLowerTeeth] = std::move(t.lower);
  return head;
}

// Adds the same amount to x and y: with 256, the centre offset (0, 0) becomes pixel (256, 256).
std::vector<GridPoint> Shifted(std::vector<GridPoint> grid, double by) {
  for (GridPoint &p : grid) p = {p.x + by, p.y + by};
  return grid;
}

}  // namespace

GenericHead BuildGenericHead() {
  GenericHead g;
  g.naturalNeutral = BuildNeutralFace();
  g.numbering = NumberFace();
  g.map = ChooseFeatureVertices(g.naturalNeutral, g.numbering);
  // The eyes take their shape from the lid points of the neutral face.
  const Region face = Renumbered(g.naturalNeutral, g.numbering.number);
  // The vertex of the renumbered neutral face chosen for a feature point.
  const auto lid = [&](int point) { return face.vertices[g.map[point]]; };
  g.eyes[0] =
      eye::LeftShape(std::make_shared<const FaceDepth>(face), lid(VSK_FP_LEFT_UPPER_LID_OUTER),
                     lid(VSK_FP_LEFT_UPPER_LID_INNER), lid(VSK_FP_LEFT_LOWER_LID));
  g.eyes[1] = eye::Mirrored(g.eyes[0]);
  // Runs last because BuildHead reads g.eyes.
  for (int e = 0; e < kExpressionCount; ++e) g.heads[e] = BuildHead(g, face, Expression(e));
  return g;
}

std::vector<GridPoint> FacePictureGrid(const GenericHead &generic) {
  return Shifted(FrontalGrid(generic.heads[kCloseNeutral], generic.map), kRenderSize / 2);
}

bool WriteHeadFolder(const std::string &folder, const std::string &preview) {
  std::error_code error;
  // The error_code form keeps a failure here from throwing.
  std::filesystem::create_directories(folder + "wrl", error);
  std::filesystem::create_directories(preview, error);
  const GenericHead generic = BuildGenericHead();
  const FeatureVertices &map = generic.map;
  bool ok = true;
  for (int e = 0; e < kExpressionCount; ++e) {
    const Head &head = generic.heads[e];
    // Once a write fails, ok stays false and the later heads' files and previews are skipped.
    ok = ok && WriteHeadFile(folder + kHeadNames[e] + ".face", head);
    // The preview shows the teeth where a fitted head holds them.
    Head shown = head;
    teeth::Adjust(shown[kUpperTeeth], shown[kLowerTeeth], head[kFace], kTeethAnchors,
                  Expression(e));
    ok = ok && WritePreview(preview, kHeadNames[e], shown);
  }
  // Offsets from the centre, unlike alphaGrid, which holds the same points shifted by half the
  // picture.
  const std::vector<GridPoint> frontal = FrontalGrid(generic.heads[kCloseNeutral], map);
  const std::vector<GridPoint> alphaGrid = FacePictureGrid(generic);
  // The mask is drawn on alphaGrid, the same grid written to alpha.grd, so the two agree; the
  // chain stops at the first failed write.
  return ok && WritePointVertexMap(folder + "grd66.txt", map) &&
         WriteRing(folder + "list7.txt", generic.numbering.mouthRing) &&
         WriteGridFile(folder + "frontal.grd", frontal) &&
         WriteGridFile(folder + "frontal_baby.grd", BabyGrid(frontal)) &&
         WriteGridFile(folder + "alpha.grd", alphaGrid) &&
         WritePng(folder + "alpha.png", MakeAlphaMask(alphaGrid)) &&
         WritePng(folder + "wrl/Head_teethUpper.png", MakeTeethTexture(true)) &&
         WritePng(folder + "wrl/Head_teethLower.png", MakeTeethTexture(false)) &&
         WriteBmp(folder + "wrl/head_sock.bmp", MakeSocketTexture());
}

}  // namespace datagen
