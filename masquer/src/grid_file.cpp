#include "grid_file.h"

#include <optional>
#include <vector>

#include "common/file_contents.h"
#include "common/grid_file.h"
#include "common/text_scanner.h"

namespace masquer {

GridFileResult ReadGridFile(const std::string &path, FeatureGrid &out) {
  const std::optional<std::string> text = common::ReadFileContents(path);
  if (!text) return GridFileResult::kCannotRead;
  // The count is looked at on its own first: a wrong count has its own
  // message.
  common::TextScanner scanner(*text);
  const std::optional<int64_t> count = scanner.ReadDecimal();
  if (!count || !scanner.AtTokenEnd() || *count != VSK_FEATURE_POINT_COUNT)
    return GridFileResult::kWrongCount;
  std::vector<float> xy;
  if (common::ParseGrid(*text, VSK_FEATURE_POINT_COUNT, VSK_FEATURE_POINT_COUNT, xy) !=
      common::GridStatus::kOk)
    return GridFileResult::kCannotRead;
  for (size_t k = 0; k < out.size(); ++k) out[k] = {xy[2 * k], xy[2 * k + 1]};
  return GridFileResult::kOk;
}

}  // namespace masquer
