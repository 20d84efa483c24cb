/*
 * Builds the data files the loader tests read. MuscleXml writes a muscles file: two header lines,
 * then one element per line in the fixed order the positional reader expects. WriteExpressionFile
 * writes a binary deformation file where each region is an int32 vertex count followed by that
 * many raw TVector3f values. WriteGridFile writes a count line and then that many "x y" points.
 */
#include "muscle_fixture.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace puppet_test {
namespace {

// An element line; an empty value leaves the element empty, as an unnamed
// file is written.
std::string Element(const std::string &tag, const std::string &value) {
  // An empty value becomes a self-closing tag, so the line still takes its place in the record.
  if (value.empty()) return "    <" + tag + " />\n";
  return "    <" + tag + ">" + value + "</" + tag + ">\n";
}

}  // namespace

std::string MuscleXml(const std::vector<FixtureRecord> &records) {
  std::ostringstream xml;
  // The two header lines come before any record, and the line numbers in the failure messages
  // count them.
  xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<ArrayOfMuscleDefinition xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";
  for (const FixtureRecord &r : records) {
    // The furrowsPart and furrowsWeight lines are always written empty. The reader takes fields by
    // position, so every line must be there even when it carries no value.
    xml << "  <MuscleDefinition>\n"
        << Element("name", r.name) << Element("fnameDeformation", r.deformation)
        << Element("fnameDeformationNegative", r.deformationNegative)
        << Element("fnameHeadField", r.headField) << "    <attachments>\n"
        << Element("attachmentSkeleton", r.skeleton) << Element("attachmentSkin", r.skin)
        << Element("attachmentNodeCCW", r.nodeCCW) << Element("attachmentNodeCW", r.nodeCW)
        << "    </attachments>\n"
        << Element("effectiveAngle", r.effectiveAngle) << Element("outerArea", r.outerArea)
        << "    <furrowsPart />\n"
        << Element("fnameFurrows", r.furrows) << "    <furrowsWeight />\n"
        << Element("contrastFurrows", r.contrastFurrows);
    // A record without landmarks closes right after contrastFurrows, which tests the reader's
    // early end of a record.
    if (!r.warpLandmarks) {
      xml << "  </MuscleDefinition>\n";
      continue;
    }
    xml << "    <warpLandmarks>\n";
    for (const std::string &flag : *r.warpLandmarks)
      xml << "      <boolean>" << flag << "</boolean>\n";
    xml << "    </warpLandmarks>\n  </MuscleDefinition>\n";
  }
  xml << "</ArrayOfMuscleDefinition>\n";
  return xml.str();
}

void WriteExpressionFile(const std::filesystem::path &path,
                         const std::vector<std::vector<TVector3f>> &regions) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (const auto &vertices : regions) {
    const int32_t count = static_cast<int32_t>(vertices.size());
    // The count is written in native byte order, with no padding between regions.
    out.write(reinterpret_cast<const char *>(&count), sizeof count);
    out.write(reinterpret_cast<const char *>(vertices.data()),
              static_cast<std::streamsize>(vertices.size() * sizeof(TVector3f)));
  }
}

void WriteGridFile(const std::filesystem::path &path, int count) {
  std::ostringstream text;
  text << count << "\n";
  // Point i is (i, 2i), so point 65 of a grid reads as (65, 130).
  for (int i = 0; i < count; ++i) text << i << " " << 2 * i << "\n";
  WriteText(path, text.str());
}

}  // namespace puppet_test
