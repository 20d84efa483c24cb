// A scene around the test effect: a 5 x 4 face still and a three-image
// sequence "bg" of 3 x 2, in a fresh folder.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host_session.h"
#include "image_io.h"
#include "numbered_names.h"

namespace mqhost::testing {

// An image whose pixel (x, y) is (base + x, base + y, 7, 255).
inline Image Pattern(int32_t w, int32_t h, int base) {
  Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(base + x);
      p[1] = static_cast<uint8_t>(base + y);
      p[2] = 7;
      p[3] = 255;
    }
  return img;
}

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/effect-host-XXXXXX";
    dir_ = mkdtemp(tmpl);
    SavePng(dir_ + "/face.png", Pattern(5, 4, 100));
    for (int k = 1; k <= 3; ++k)
      SavePng(FormatNumbered(dir_ + "/bg_%04d.png", k), Pattern(3, 2, 10 * k));
    doc_ = {{"project", "Proj A"},
            {"composition", {{"frame_rate", 30}, {"duration", 3}}},
            {"layers",
             {{{"name", "face"}, {"file", "face.png"}},
              {{"name", "bg"}, {"sequence", "bg_%04d.png"}, {"first", 1}}}},
            {"effect",
             {{"plugin", TEST_EFFECT_PATH}, {"layer", "face"}, {"params", {{"Layer A", "bg"}}}}}};
  }
  void TearDown() override {
    session_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Starts a session on doc_ and clears the effect's log.
  HostSession &Start() {
    session_ = std::make_unique<HostSession>(ParseScene(doc_, dir_),
                                             [this](const std::string &l) { lines_ += l + "\n"; });
    session_->Start();
    return *session_;
  }
  std::string Log() const {
    auto log = reinterpret_cast<const char *(*)()>(session_->module().Symbol("TestEffect_Log"));
    return log();
  }
  void ClearLog() {
    reinterpret_cast<void (*)()>(session_->module().Symbol("TestEffect_ClearLog"))();
  }

  std::string dir_;
  nlohmann::json doc_;
  std::unique_ptr<HostSession> session_;
  std::string lines_;  // what the host reported
};

}  // namespace mqhost::testing
