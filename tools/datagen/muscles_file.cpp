/*
 * Turns muscle records and head fields into CR LF text and hands each whole string to WriteText in
 * a single call, returning its result.
 */
#include "muscles_file.h"

namespace datagen {
namespace {

// One child element per line, indented four spaces under its <MuscleDefinition>; an empty value
// gives an empty element.
std::string Element(const char *tag, const std::string &value) {
  return std::string("    <") + tag + ">" + value + "</" + tag + ">\r\n";
}

}  // namespace

bool WriteMusclesXml(const std::string &path, const std::vector<MuscleRecord> &records) {
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ArrayOfMuscleDefinition>\r\n";
  for (const MuscleRecord &r : records) {
    x += "  <MuscleDefinition>\r\n";
    x += Element("name", r.name);
    x += Element("fnameDeformation", r.deformation);
    x += Element("fnameDeformationNegative", r.deformationNegative);
    x += Element("fnameHeadField", r.headField);
    x += "    <!-- linear muscle: face vertices -->\r\n";
    x += Element("attachmentSkeleton", std::to_string(r.skeleton));
    x += Element("attachmentSkin", std::to_string(r.skin));
    x += Element("attachmentNodeCCW", std::to_string(r.nodeCCW));
    x += Element("attachmentNodeCW", std::to_string(r.nodeCW));
    x += "    <!-- angular fall-off and reach -->\r\n";
    x += Element("effectiveAngle", Fixed6(r.effectiveAngle));
    x += Element("outerArea", Fixed6(r.outerArea));
    x += "    <!-- wrinkles -->\r\n";
    x += Element("fnameFurrows", r.furrows);
    x += "    <!-- wrinkle weight -->\r\n";
    x += Element("contrastFurrows", Fixed6(r.contrastFurrows));
    // The 66 landmark flags are written only for a record that names a wrinkle picture; for every
    // other record they are left out.
    if (!r.furrows.empty()) {
      x += "    <warpLandmarks>\r\n";
      for (const bool flag : r.warpLandmarks)
        x += std::string("      <boolean>") + (flag ? "true" : "false") + "</boolean>\r\n";
      x += "    </warpLandmarks>\r\n";
    }
    x += "  </MuscleDefinition>\r\n";
  }
  x += "</ArrayOfMuscleDefinition>\r\n";
  return WriteText(path, x);
}

bool WriteHeadField(const std::string &path, const HeadField &field) {
  std::string text = std::to_string(field.weights.size()) + "\r\n";
  for (const auto &[vertex, weight] : field.weights)
    text += std::to_string(vertex) + " " + Fixed6(weight) + "\r\n";
  return WriteText(path, text);
}

}  // namespace datagen
