// Scenes for the effect's user actions and exports: the plug-in's fixture
// (masquer_fixture.h) with a "tmp/" folder inside the test's folder that
// serves as the host's temporary folder (TMPDIR), so that whatever the
// exports leave behind can be listed, and probes of the archives and GIFs
// they write.
#pragma once

#include <string>
#include <vector>

#include "masquer_fixture.h"

namespace masquer::testing {

namespace fs = std::filesystem;

// A w x h image whose pixel (x, y) is (x * 7, y * 5, 90, 255) modulo 256.
Image Pattern(int32_t w, int32_t h);

// The sample photo scaled by Pillow to side x side pixels, written into `folder`.
std::string SamplePhoto(const std::string &folder, int side);

class ActionsFixture : public MasquerFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The effect on a 64 x 48 pattern layer "pattern", without a face: no
  // model is built.
  void UsePatternScene();
  int32_t Index(const std::string &name) const { return session_->ParamIndex(name); }
  // Component c of parameter `name` at frame f.
  double Value(const std::string &name, int32_t f = 0, int c = 0);
  // The names of the 56 muscle sliders, as the effect declared them (the
  // float sliders that report their changes), in parameter order.
  std::vector<std::string> MuscleSliderNames();
  // Finishes the session, so that the next Start() opens another.
  void Close();
  // The names in the host's temporary folder.
  std::vector<std::string> TempFiles() const;

  std::string folder_;  // dir_ with a trailing '/'
  std::string tmp_;     // the host's temporary folder, with a trailing '/'

 private:
  std::string oldTmp_;
  bool hadTmp_ = false;
};

// The report of zip_probe.py on an archive (JSON), and `unzip -t`'s verdict.
nlohmann::json ProbeZip(const std::string &archive);
bool UnzipTestPasses(const std::string &archive);

// Bytes that the probe sent as Latin-1 text (JSON carries them as UTF-8).
std::string Latin1(const std::string &utf8);

// Entry names of a probed archive, in order; the text of entry `name` ("" when absent).
std::vector<std::string> EntryNames(const nlohmann::json &probe);
std::string EntryText(const nlohmann::json &probe, const std::string &name);

}  // namespace masquer::testing
