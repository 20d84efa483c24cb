// Scene files of masquer-host: JSON text through the scene reader. A scene
// is accepted or refused with std::runtime_error; nothing else may escape.
#include <cstdint>
#include <stdexcept>

#include "scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  try {
    mqhost::ParseScene(doc, "/scenes");
  } catch (const std::runtime_error &) {
  }
  return 0;
}
