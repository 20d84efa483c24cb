// Fixtures shared by the puppet_lib tests: scratch folders, text files, the
// generated data folder and images made from pixels.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "visagekit/visagekit.h"

namespace puppet_test {

// A fresh empty folder under the build tree, named after the running test.
std::filesystem::path ScratchFolder();

void WriteText(const std::filesystem::path &path, const std::string &text);

// The generated Sculpt_res folder, ending with '/'.
std::string SculptRes();

// A new RGBA image of one colour, or of the given packed pixels.
VSK_IMAGEHANDLE MakeImage(int32_t w, int32_t h, std::array<uint8_t, 4> rgba);
VSK_IMAGEHANDLE MakeImage(int32_t w, int32_t h, const std::vector<uint8_t> &pixels,
                          VSK_IMAGEMODE mode);
// The pixels of an image in `mode`, packed, rows top-down.
std::vector<uint8_t> Pixels(VSK_IMAGEHANDLE image, VSK_IMAGEMODE mode = VSK_MODE_RGBA32);
int32_t Width(VSK_IMAGEHANDLE image);
int32_t Height(VSK_IMAGEHANDLE image);

// Starts visagekit and the library on the generated data folder at render
// size 512, unless it already stands so.
void StartAvatars();

// samples/astronaut.png, its 66 points from VSK_DetectAvatarFeatures and the
// avatar VSK_CreateAvatarModel builds from them, made once per run; nothing
// of it may be changed or freed. photo is VSK_NO_IMAGE and avatar -1 when
// they could not be made.
struct TSample {
  VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
  std::array<TPointi, 66> points{};
  int32_t avatar = -1;
};
const TSample &Sample();

}  // namespace puppet_test
