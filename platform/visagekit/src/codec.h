// Image file codecs. Decoders take the whole file in memory and give an
// RGBA image (alpha 255 where the file has none); they check every size
// against the image limits before allocating and answer VSK_ERR_FORMAT for a
// malformed or unsupported file. Encoders write the image in its own mode
// where the format allows and answer VSK_ERR_EMPTY_IMAGE for a 0 x 0 image.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace vsk {

int32_t DecodePng(const std::vector<uint8_t> &file, Image &rgba);
int32_t DecodeJpeg(const std::vector<uint8_t> &file, Image &rgba);
int32_t DecodeBmp(const std::vector<uint8_t> &file, Image &rgba);

// Chooses the decoder by the file's first bytes.
int32_t DecodeImageFile(const std::vector<uint8_t> &file, Image &rgba);

// PNG: grey, RGB or RGBA as the image is.
int32_t EncodePng(const Image &image, std::vector<uint8_t> &file);
// BMP: 24 bits (grey and RGB images) or 32 bits with alpha (RGBA images),
// 40-byte header, rows bottom-up.
int32_t EncodeBmp(const Image &image, std::vector<uint8_t> &file);

}  // namespace vsk
