// Fixtures shared by the Sculptlib tests: a started visagekit, images made
// from pixel vectors, scratch folders and writers of the data-file formats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model.h"
#include "sculptlib/sculptlib.h"

namespace sculpt_test {

// An RGBA image filled with one colour.
VSK_IMAGEHANDLE MakeImage(int32_t w, int32_t h, std::array<uint8_t, 4> rgba);
// An image of the given mode from packed pixels.
VSK_IMAGEHANDLE MakeImage(int32_t w, int32_t h, const std::vector<uint8_t> &pixels,
                          VSK_IMAGEMODE mode);
// A w x h RGBA image of hashed bytes, different per seed. With `opaque` every
// alpha is 255 and every colour byte at least 32, so no texel reads as the
// renderer's empty black.
VSK_IMAGEHANDLE NoiseImage(int32_t w, int32_t h, uint32_t seed, bool opaque = false);
// The pixels of an image in `mode`, packed, rows top-down.
std::vector<uint8_t> Pixels(VSK_IMAGEHANDLE image, VSK_IMAGEMODE mode);
int32_t Width(VSK_IMAGEHANDLE image);
int32_t Height(VSK_IMAGEHANDLE image);

// A fixture file of tests/sculptlib/data/.
std::string Fixture(const std::string &name);

// A fresh empty folder under the build tree, named after the running test.
std::filesystem::path ScratchFolder();

void WriteBytes(const std::filesystem::path &path, const std::vector<uint8_t> &bytes);
void WriteText(const std::filesystem::path &path, const std::string &text);

// Little-endian byte builder for the binary data files.
struct Bytes {
  std::vector<uint8_t> data;
  Bytes &I32(int32_t v);
  Bytes &F32(float v);
};

// The .face layout of up to five regions.
std::vector<uint8_t> FaceFileBytes(const std::vector<sculpt::TRegion> &regions);
// A .grd text of the points.
std::string GridText(const std::vector<TPointf> &points);

// The state of the library between tests: every model freed, render size
// and perspective as at load.
void ResetLibrary();

}  // namespace sculpt_test
