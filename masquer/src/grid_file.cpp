#include "grid_file.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>

namespace masquer {
namespace {

// Walks the white-space separated words of a text.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}
  std::string_view Next() {
    size_t begin = text_.find_first_not_of(" \t\r\n\f\v", pos_);
    if (begin == std::string_view::npos) return {};
    size_t end = text_.find_first_of(" \t\r\n\f\v", begin);
    if (end == std::string_view::npos) end = text_.size();
    pos_ = end;
    return text_.substr(begin, end - begin);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// The whole word as a number of type T (from_chars: no locale).
template <typename T>
bool ParseWord(std::string_view word, T &value) {
  if (word.empty()) return false;
  if (word.front() == '+') word.remove_prefix(1);
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

}  // namespace

GridFileResult ReadGridFile(const std::string &path, FeatureGrid &out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return GridFileResult::kCannotRead;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return GridFileResult::kCannotRead;
  Words words(text);
  int count = 0;
  if (!ParseWord(words.Next(), count) || count != VSK_FEATURE_POINT_COUNT) return GridFileResult::kWrongCount;
  FeatureGrid grid;
  for (GridPoint &p : grid)
    if (!ParseWord(words.Next(), p.x) || !ParseWord(words.Next(), p.y)) return GridFileResult::kCannotRead;
  out = grid;
  return GridFileResult::kOk;
}

}  // namespace masquer
