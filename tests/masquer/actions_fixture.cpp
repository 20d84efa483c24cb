/*
 * Implements the actions fixture and its helpers: a colour-ramp image, a photo resized by a Pillow
 * script, and archive probes run as outside programs. SetUp points TMPDIR at the test's tmp folder
 * and remembers any earlier value. TearDown closes the session before restoring TMPDIR, so Finish
 * still sees the test's folder.
 */
#include "actions_fixture.h"

#include "run_program.h"

namespace masquer::testing {

Image Pattern(int32_t w, int32_t h) {
  // Sized through size_t, so w * h is not computed in int.
  Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The channels wrap: x = 40 gives 280, which is stored as 24.
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = 90;
      p[3] = 255;
    }
  return img;
}

std::string SamplePhoto(const std::string &folder, int side) {
  const std::string out = folder + "photo-" + std::to_string(side) + ".png";
  const std::string script =
      "import sys\nfrom PIL import Image\n"
      "n = int(sys.argv[3])\n"
      "Image.open(sys.argv[1]).convert('RGB').resize((n, n), Image.LANCZOS).save(sys.argv[2])\n";
  // With -c, Python sets sys.argv[0] to "-c", so the photo, the output path and the side arrive as
  // argv[1] to argv[3].
  flipreel::testkit::RunProgram({MASQUER_TEST_PYTHON, "-c", script,
                                 SourcePath("samples/astronaut.png"), out, std::to_string(side)});
  return out;
}

void ActionsFixture::SetUp() {
  MasquerFixture::SetUp();
  folder_ = dir_ + "/";
  tmp_ = folder_ + "tmp/";
  fs::create_directory(tmp_);
  // An unset TMPDIR is unset again on teardown rather than set to an empty string.
  if (const char *old = getenv("TMPDIR")) {
    hadTmp_ = true;
    oldTmp_ = old;
  }
  setenv("TMPDIR", tmp_.c_str(), 1);
}

void ActionsFixture::TearDown() {
  Close();
  if (hadTmp_)
    setenv("TMPDIR", oldTmp_.c_str(), 1);
  else
    unsetenv("TMPDIR");
  MasquerFixture::TearDown();
}

void ActionsFixture::UsePatternScene() {
  mqhost::SavePng(folder_ + "pattern.png", Pattern(64, 48));
  doc_["layers"] = {{{"name", "pattern"}, {"file", "pattern.png"}}};
  doc_["effect"]["layer"] = "pattern";
  doc_["effect"]["params"] = nlohmann::json::object();
}

double ActionsFixture::Value(const std::string &name, int32_t f, int c) {
  const auto &state = session_->state();
  // Samples the stream at time f * time_step, so frame 3 with a step of 0.5 reads time 1.5.
  return state.streams[session_->ParamIndex(name)].At(static_cast<double>(f) *
                                                      state.scene.time_step)[c];
}

std::vector<std::string> ActionsFixture::MuscleSliderNames() {
  std::vector<std::string> names;
  for (const auto &def : session_->state().defs)
    if (def.param_type == PF_Param_FLOAT_SLIDER && (def.flags & PF_ParamFlag_SUPERVISE))
      names.push_back(def.name);
  return names;
}

void ActionsFixture::Close() {
  if (!session_) return;
  // A failing Finish becomes a test failure instead of an exception; the session is dropped either
  // way.
  try {
    session_->Finish();
  } catch (const std::exception &e) {
    ADD_FAILURE() << e.what();
  }
  session_.reset();
}

std::vector<std::string> ActionsFixture::TempFiles() const {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(tmp_)) names.push_back(e.path().filename().string());
  return names;
}

nlohmann::json ProbeZip(const std::string &archive) {
  auto result = flipreel::testkit::RunProgram({MASQUER_TEST_PYTHON, MASQUER_ZIP_PROBE, archive});
  // Output that is not JSON gives a discarded value instead of throwing.
  return nlohmann::json::parse(result.output, nullptr, false);
}

bool UnzipTestPasses(const std::string &archive) {
  return flipreel::testkit::RunProgram({"/usr/bin/unzip", "-tq", archive}).exitCode == 0;
}

std::string Latin1(const std::string &utf8) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // Code points below 256 take one byte, or two bytes 110000xx 10xxxxxx.
    if (c >= 0xC0 && i + 1 < utf8.size()) {
      bytes +=
          static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      bytes += static_cast<char>(c);
    }
  }
  return bytes;
}

std::vector<std::string> EntryNames(const nlohmann::json &probe) {
  std::vector<std::string> names;
  for (const auto &e : probe["entries"]) names.push_back(e["name"]);
  return names;
}

std::string EntryText(const nlohmann::json &probe, const std::string &name) {
  // The first entry with the name wins; a missing "text" field yields "".
  for (const auto &e : probe["entries"])
    if (e["name"] == name) return Latin1(e.value("text", std::string()));
  return std::string();
}

}  // namespace masquer::testing
