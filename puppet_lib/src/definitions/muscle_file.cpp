#include "definitions/muscle_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "common/text_scanner.h"

namespace puppet {
namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";
// The longest text a field takes; the field keeps its terminator after it.
constexpr size_t kMaxTextLength = 99;
static_assert(kMaxTextLength < MUSCLE_NAME_SIZE);

// Reads the next line; past the end of the stream every line reads empty, so
// a record cut short keeps the rest of its fields zero.
std::string NextLine(std::istream &in) {
  std::string line;
  if (!std::getline(in, line)) line.clear();
  return line;
}

// The rest of the line after its leading blanks and the opening tag `tag`,
// or nothing when the line does not start that way.
std::optional<std::string_view> AfterTag(std::string_view line, std::string_view tag) {
  const size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  line.remove_prefix(first);
  if (!line.starts_with(tag)) return std::nullopt;
  return line.substr(tag.size());
}

// "%[^<]" limited to 99 characters: at least one character before the next
// '<'.
std::optional<std::string_view> ScanText(std::string_view rest) {
  const std::string_view text = rest.substr(0, std::min(rest.find('<'), kMaxTextLength));
  if (text.empty()) return std::nullopt;
  return text;
}

// "%d": an int32 after optional blanks and sign; nothing when no number
// starts there or it does not fit.
std::optional<int32_t> ScanNumber(std::string_view rest, int32_t) {
  const auto value = common::TextScanner(rest).ReadDecimal();
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*value);
}

// "%f": a real after optional blanks and sign.
std::optional<float> ScanNumber(std::string_view rest, float) {
  return common::TextScanner(rest).ReadFloat();
}

void ReadText(std::istream &in, std::string_view tag, char (&field)[MUSCLE_NAME_SIZE]) {
  const std::string line = NextLine(in);
  const auto rest = AfterTag(line, tag);
  if (!rest) return;
  const auto text = ScanText(*rest);
  if (!text) return;
  std::memcpy(field, text->data(), text->size());
  field[text->size()] = '\0';
}

template <typename Number>
void ReadNumber(std::istream &in, std::string_view tag, Number &field) {
  const std::string line = NextLine(in);
  const auto rest = AfterTag(line, tag);
  if (!rest) return;
  if (const auto value = ScanNumber(*rest, Number{})) field = *value;
}

void SkipLines(std::istream &in, int count) {
  for (int i = 0; i < count; ++i) NextLine(in);
}

// The landmark flags: only the exact text "true" sets a flag.
void ReadWarpLandmarks(std::istream &in, MuscleDefinition &record) {
  for (int32_t &flag : record.warpLandmarks) {
    const std::string line = NextLine(in);
    const auto rest = AfterTag(line, "<boolean>");
    const auto text = rest ? ScanText(*rest) : std::nullopt;
    flag = (text && *text == "true") ? 1 : 0;
  }
}

void ReadRecordBody(std::istream &in, MuscleDefinition &record) {
  ReadText(in, "<name>", record.name);
  ReadText(in, "<fnameDeformation>", record.fnameDeformation);
  ReadText(in, "<fnameDeformationNegative>", record.fnameDeformationNegative);
  ReadText(in, "<fnameHeadField>", record.fnameHeadField);
  SkipLines(in, 1);
  ReadNumber(in, "<attachmentSkeleton>", record.attachmentSkeleton);
  ReadNumber(in, "<attachmentSkin>", record.attachmentSkin);
  ReadNumber(in, "<attachmentNodeCCW>", record.attachmentNodeCCW);
  ReadNumber(in, "<attachmentNodeCW>", record.attachmentNodeCW);
  SkipLines(in, 1);
  ReadNumber(in, "<effectiveAngle>", record.effectiveAngle);
  ReadNumber(in, "<outerArea>", record.outerArea);
  SkipLines(in, 1);
  ReadText(in, "<fnameFurrows>", record.fnameFurrows);
  SkipLines(in, 1);
  ReadNumber(in, "<contrastFurrows>", record.contrastFurrows);
  if (NextLine(in).find("</MuscleDefinition>") != std::string::npos) return;
  ReadWarpLandmarks(in, record);
  SkipLines(in, 2);
}

}  // namespace

void ReadMuscleDefinitions(std::istream &in, std::vector<MuscleDefinition> &records) {
  SkipLines(in, 2);
  for (;;) {
    std::string opening;
    if (!std::getline(in, opening)) return;
    if (opening.find("</ArrayOfMuscleDefinition>") != std::string::npos) return;
    MuscleDefinition &record = records.emplace_back();  // zero-filled
    record.furrowImage = VSK_NO_IMAGE;
    ReadRecordBody(in, record);
  }
}

int32_t ReadMuscleDefinitions(const std::string &path, std::vector<MuscleDefinition> &records) {
  std::ifstream in(path);
  if (!in) return PUPPET_ERR_FAILED;
  ReadMuscleDefinitions(in, records);
  return PUPPET_OK;
}

}  // namespace puppet
