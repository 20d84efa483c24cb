#include "definitions/muscle_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>

#include "common/file_contents.h"
#include "common/text_scanner.h"
#include "definitions/muscle_record.h"

namespace puppet {
namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";
// The longest text a field takes; the field keeps its terminator after it.
constexpr size_t kMaxTextLength = 99;
static_assert(kMaxTextLength < MUSCLE_NAME_SIZE);

// The lines of the file, counted from 1, and the first damage found in
// them. Past the end of the stream every line reads empty, so a record cut
// short keeps the rest of its fields zero.
class TLines {
 public:
  TLines(std::istream &in, TMuscleFileDamage *damage) : in_(in), damage_(damage) {}

  std::string Next() {
    std::string line;
    ++number_;
    if (!std::getline(in_, line)) {
      line.clear();
      if (!ended_) Damage("the file ends inside a record");
      ended_ = true;
    }
    return line;
  }
  // Notes the first damage, at the line read last.
  void Damage(const std::string &what) {
    if (damage_ != nullptr && damage_->line == 0) *damage_ = {number_, what};
  }
  std::istream &Stream() { return in_; }
  void CountLine() { ++number_; }

 private:
  std::istream &in_;
  TMuscleFileDamage *damage_;
  int64_t number_ = 0;
  bool ended_ = false;
};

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

// An empty element written as "<tag />" (or "<tag/>"): its field stays
// zero, as the scan pattern leaves it.
bool IsEmptyElement(std::string_view line, std::string_view tag) {
  tag.remove_suffix(1);  // "<tag>" -> "<tag"
  auto rest = AfterTag(line, tag);
  if (!rest) return false;
  const size_t close = rest->find_first_not_of(kBlanks);
  return close != std::string_view::npos && rest->substr(close).starts_with("/>");
}

// The line's element: the text after its opening tag, "" for an empty
// element, or nothing (noted as damage) when the line holds another.
std::optional<std::string_view> Element(TLines &lines, const std::string &line,
                                        std::string_view tag) {
  if (const auto rest = AfterTag(line, tag)) return rest;
  if (IsEmptyElement(line, tag)) return std::string_view();
  lines.Damage(std::string(tag) + " expected");
  return std::nullopt;
}

// A text field. The damage rules beyond the scan pattern: a text longer than
// 99 characters, and (for a file name) one that could leave its folder.
enum class TextKind { kName, kFileName };

void ReadText(TLines &lines, std::string_view tag, TextKind kind, char (&field)[MUSCLE_NAME_SIZE]) {
  const std::string line = lines.Next();
  const auto rest = Element(lines, line, tag);
  if (!rest) return;
  if (rest->substr(0, rest->find('<')).size() > kMaxTextLength) {
    lines.Damage(std::string(tag) + " holds more than 99 characters");
  }
  const auto text = ScanText(*rest);
  if (!text) {
    if (kind == TextKind::kName) lines.Damage("the record has no name");
    return;
  }
  std::memcpy(field, text->data(), text->size());
  field[text->size()] = '\0';
  if (kind == TextKind::kFileName && !IsPlainFileName(*text)) {
    lines.Damage(std::string(tag) + " names a file outside its folder");
  }
}

template <typename Number>
void ReadNumber(TLines &lines, std::string_view tag, Number &field) {
  const std::string line = lines.Next();
  const auto rest = Element(lines, line, tag);
  if (!rest) return;
  if (rest->empty() || rest->front() == '<') return;  // an empty element
  if (const auto value = ScanNumber(*rest, Number{})) {
    field = *value;
  } else {
    lines.Damage(std::string(tag) + " holds no number");
  }
}

void SkipLines(TLines &lines, int count) {
  for (int i = 0; i < count; ++i) lines.Next();
}

// The landmark flags: only the exact text "true" sets a flag.
void ReadWarpLandmarks(TLines &lines, MuscleDefinition &record) {
  for (int32_t &flag : record.warpLandmarks) {
    const std::string line = lines.Next();
    const auto rest = Element(lines, line, "<boolean>");
    const auto text = rest ? ScanText(*rest) : std::nullopt;
    flag = (text && *text == "true") ? 1 : 0;
  }
}

void ReadRecordBody(TLines &lines, MuscleDefinition &record) {
  ReadText(lines, "<name>", TextKind::kName, record.name);
  ReadText(lines, "<fnameDeformation>", TextKind::kFileName, record.fnameDeformation);
  ReadText(lines, "<fnameDeformationNegative>", TextKind::kFileName,
           record.fnameDeformationNegative);
  ReadText(lines, "<fnameHeadField>", TextKind::kFileName, record.fnameHeadField);
  SkipLines(lines, 1);
  ReadNumber(lines, "<attachmentSkeleton>", record.attachmentSkeleton);
  ReadNumber(lines, "<attachmentSkin>", record.attachmentSkin);
  ReadNumber(lines, "<attachmentNodeCCW>", record.attachmentNodeCCW);
  ReadNumber(lines, "<attachmentNodeCW>", record.attachmentNodeCW);
  SkipLines(lines, 1);
  ReadNumber(lines, "<effectiveAngle>", record.effectiveAngle);
  ReadNumber(lines, "<outerArea>", record.outerArea);
  SkipLines(lines, 1);
  ReadText(lines, "<fnameFurrows>", TextKind::kFileName, record.fnameFurrows);
  SkipLines(lines, 1);
  ReadNumber(lines, "<contrastFurrows>", record.contrastFurrows);
  if (lines.Next().find("</MuscleDefinition>") != std::string::npos) return;
  ReadWarpLandmarks(lines, record);
  SkipLines(lines, 2);
}

}  // namespace

void ReadMuscleDefinitions(std::istream &in, std::vector<MuscleDefinition> &records,
                           TMuscleFileDamage *damage) {
  TLines lines(in, damage);
  std::string skipped;
  for (int i = 0; i < 2 && std::getline(in, skipped); ++i) lines.CountLine();
  for (;;) {
    std::string opening;
    if (!std::getline(lines.Stream(), opening)) return;
    lines.CountLine();
    if (opening.find("</ArrayOfMuscleDefinition>") != std::string::npos) return;
    MuscleDefinition &record = records.emplace_back();  // zero-filled
    record.furrowImage = VSK_NO_IMAGE;
    record.deformation = PUPPET_NO_MODEL;
    record.deformationNegative = PUPPET_NO_MODEL;
    ReadRecordBody(lines, record);
  }
}

int32_t ReadMuscleDefinitions(const std::string &path, std::vector<MuscleDefinition> &records,
                              TMuscleFileDamage *damage) {
  const std::optional<std::string> text = common::ReadFileContents(path);
  if (!text) return PUPPET_ERR_FAILED;
  std::istringstream in(*text);
  ReadMuscleDefinitions(in, records, damage);
  return PUPPET_OK;
}

}  // namespace puppet
