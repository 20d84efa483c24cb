// JPEG reading through libjpeg. libjpeg reports fatal errors by calling
// error_exit, and the warnings that mean the file is cut short or its
// compressed data is corrupt through emit_message; both jump back to the
// setjmp in ReadJpeg, so such a file is an error rather than an image with
// invented rows. Only plain C objects live in ReadJpeg's frame, so the jump
// skips no destructor; the pixels go into a buffer owned by the caller.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "codec.h"
#include "convert.h"

namespace vsk {
namespace {

struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorTrap *>(info->err)->jump, 1);
}

void QuietMessage(j_common_ptr) {}

// Warnings (level -1) of a truncated or corrupt file stop the decoding;
// other warnings (an unknown JFIF revision, stray bytes between markers)
// and the trace messages pass quietly.
void Message(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
      ErrorExit(info);
    default:
      break;
  }
}

// Pixel rows decoded as RGB into `rgb`, which grows a row at a time: a small
// file that claims a huge image fails at its first missing row instead of
// making the whole image first.
struct JpegOut {
  std::vector<uint8_t> rgb;
  int32_t width = 0;
  int32_t height = 0;
  bool allocationFailed = false;
};

// Room for one more row; false when it cannot be had.
bool GrowRow(JpegOut &out) {
  try {
    out.rgb.resize(out.rgb.size() + static_cast<size_t>(out.width) * 3);
  } catch (const std::bad_alloc &) {
    out.allocationFailed = true;
    return false;
  }
  return true;
}

bool ReadJpeg(const std::vector<uint8_t> &file, JpegOut &out) {
  jpeg_decompress_struct info{};
  ErrorTrap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = ErrorExit;
  trap.manager.output_message = QuietMessage;
  trap.manager.emit_message = Message;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  if (!SizeAllowed(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3 || info.output_width == 0 || info.output_height == 0 ||
      !SizeAllowed(info.output_width, info.output_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  out.width = static_cast<int32_t>(info.output_width);
  out.height = static_cast<int32_t>(info.output_height);
  while (info.output_scanline < info.output_height) {
    if (!GrowRow(out)) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    JSAMPROW row = out.rgb.data() + static_cast<size_t>(info.output_scanline) * out.width * 3;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) {
      jpeg_destroy_decompress(&info);
      return false;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

int32_t DecodeJpeg(const std::vector<uint8_t> &file, Image &rgba) {
  JpegOut out;
  if (!ReadJpeg(file, out)) return out.allocationFailed ? VSK_ERR_OUT_OF_MEMORY : VSK_ERR_FORMAT;
  Image rgb;
  rgb.width = out.width;
  rgb.height = out.height;
  rgb.mode = VSK_MODE_RGB24;
  rgb.pixels = std::move(out.rgb);
  rgba = ConvertImage(rgb, VSK_MODE_RGBA32);
  return VSK_OK;
}

}  // namespace vsk
