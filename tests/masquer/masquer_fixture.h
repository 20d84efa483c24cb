// A scene around the Masquer plug-in: the sample photo as the face layer and
// the effect's own layer, a gradient bottom layer and a top layer with a
// transparent middle, in a fresh folder with its own settings file.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host_session.h"
#include "image_io.h"

namespace masquer::testing {

using mqhost::HostSession;
using mqhost::Image;

inline std::string SourcePath(const std::string &relative) {
  return std::string(MASQUER_SOURCE_DIR) + "/" + relative;
}

// 512 x 512 opaque gradient: (x / 2, y / 2, 90).
inline Image Gradient() {
  Image img{512, 512, std::vector<uint8_t>(512 * 512 * 4)};
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      uint8_t *p = &img.rgba[(y * 512 + x) * 4];
      p[0] = static_cast<uint8_t>(x / 2);
      p[1] = static_cast<uint8_t>(y / 2);
      p[2] = 90;
      p[3] = 255;
    }
  return img;
}

// 512 x 512, transparent but for a band at the bottom left: an opaque red
// block (x < 50) and a half-transparent green one (50 <= x < 100), rows 460+.
inline Image TopBand() {
  Image img{512, 512, std::vector<uint8_t>(512 * 512 * 4, 0)};
  for (int y = 460; y < 512; ++y)
    for (int x = 0; x < 100; ++x) {
      uint8_t *p = &img.rgba[(y * 512 + x) * 4];
      if (x < 50) {
        p[0] = 200, p[1] = 30, p[2] = 30, p[3] = 255;
      } else {
        p[0] = 20, p[1] = 220, p[2] = 40, p[3] = 128;
      }
    }
  return img;
}

// A data folder of the generated head data, with a muscles file holding the
// first `records` definitions of the generated file, the first one repeated
// when more are asked for (-1: no muscles file).
inline std::string MakeDataFolder(const std::string &dir, int records) {
  std::string data = dir + "/data";
  std::filesystem::create_directories(data + "/muscles");
  std::filesystem::create_directory_symlink(std::string(MASQUER_DATA_DIR) + "/Sculpt_res",
                                            data + "/Sculpt_res");
  std::filesystem::create_directory_symlink(std::string(MASQUER_DATA_DIR) + "/furrows",
                                            data + "/furrows");
  if (records < 0) return data;
  std::ifstream in(std::string(MASQUER_DATA_DIR) + "/muscles/muscles.xml");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string open = "<MuscleDefinition>", close = "</MuscleDefinition>";
  std::vector<std::string> defs;
  size_t first = text.find(open), end = first;
  for (size_t at = first; at != std::string::npos; at = text.find(open, end)) {
    end = text.find(close, at) + close.size();
    defs.push_back(text.substr(at, end - at));
  }
  std::ofstream out(data + "/muscles/muscles.xml");
  out << text.substr(0, first);
  for (int k = 0; k < records; ++k)
    out << (k ? "\n  " : "") << defs[k < static_cast<int>(defs.size()) ? k : 0];
  out << text.substr(end);
  return data;
}

class MasquerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/masquer-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    mqhost::SavePng(dir_ + "/bg.png", Gradient());
    mqhost::SavePng(dir_ + "/top.png", TopBand());
    WriteSettings("");
    doc_ = {{"project", "Masquer test"},
            {"composition", {{"frame_rate", 24}, {"duration", 3}}},
            {"layers",
             {{{"name", "face"}, {"file", SourcePath("samples/astronaut.png")}},
              {{"name", "bg"}, {"file", "bg.png"}},
              {{"name", "top"}, {"file", "top.png"}}}},
            {"effect",
             {{"plugin", MASQUER_PLUGIN_PATH},
              {"layer", "face"},
              {"params",
               {{"Face Layer", "face"},
                {"Bottom Layer", "bg"},
                {"Top Layer", "top"},
                {"Coords", {256, 256}},
                {"Total amount", 100}}}}}};
  }
  void TearDown() override {
    session_.reset();
    unsetenv("MASQUER_SETTINGS");
    std::filesystem::remove_all(dir_);
  }

  // The settings file that stands in for the registry.
  void WriteSettings(const std::string &text) {
    std::ofstream(dir_ + "/settings.reg") << text;
    setenv("MASQUER_SETTINGS", (dir_ + "/settings.reg").c_str(), 1);
  }

  // A session on doc_; Start() runs Global Setup and Params Setup.
  HostSession &Open() {
    session_ = std::make_unique<HostSession>(mqhost::ParseScene(doc_, dir_),
                                             [this](const std::string &l) { lines_ += l + "\n"; });
    return *session_;
  }
  HostSession &Start() {
    HostSession &s = Open();
    s.Start();
    return s;
  }

  std::string dir_;
  nlohmann::json doc_;
  std::unique_ptr<HostSession> session_;
  std::string lines_;  // what the host reported
};

}  // namespace masquer::testing
