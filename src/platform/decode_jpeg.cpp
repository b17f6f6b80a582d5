// JPEG from memory to RGBA with libjpeg. Its error_exit jumps back here
// instead of ending the process; corrupt-data warnings count as errors.
#include <cstdio>
// libjpeg's header needs FILE and size_t first.
#include <jpeglib.h>
// After jpeglib.h, for the message codes.
#include <jerror.h>

#include <csetjmp>

#include "platform/decode_limits.h"
#include "platform/decoders.h"
#include "platform/out_of_memory.h"

namespace platform {
namespace {

struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  // libjpeg's own failed allocations say it in its words; ours in the game's.
  if (cinfo->err->msg_code == JERR_OUT_OF_MEMORY)
    std::snprintf(errors->message, sizeof errors->message, "%s", detail::OutOfMemory);
  else
    cinfo->err->format_message(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  // Level -1 is a warning about damaged data, such as a file cut short.
  if (level < 0) OnErrorExit(cinfo);
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Pixels& out, std::string& error) {
  if (!data || size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
    detail::SetError(error, "not a JPEG file");
    return false;
  }
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = OnErrorExit;
  errors.mgr.emit_message = OnMessage;
  errors.message[0] = '\0';
  std::vector<std::uint8_t> row;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    detail::SetError(error, errors.message[0] ? errors.message : "corrupt JPEG data");
    out = Pixels{};
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = 256L * 1024L * 1024L;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!detail::ImageSizeAllowed(cinfo.image_width, cinfo.image_height)) {
    std::snprintf(errors.message, sizeof errors.message, "image too large");
    std::longjmp(errors.jump, 1);
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const unsigned width = cinfo.output_width, height = cinfo.output_height;
  if (cinfo.output_components != 3 || !detail::ImageSizeAllowed(width, height)) {
    std::snprintf(errors.message, sizeof errors.message, "unexpected layout");
    std::longjmp(errors.jump, 1);
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  // Outside a handler: the jump must not leave a catch block.
  if (!detail::TryAssign(out.rgba, std::size_t(width) * height * 4) ||
      !detail::TryAssign(row, std::size_t(width) * 3)) {
    std::snprintf(errors.message, sizeof errors.message, "%s", detail::OutOfMemory);
    std::longjmp(errors.jump, 1);
  }
  while (cinfo.output_scanline < height) {
    JSAMPROW rowPointer = row.data();
    unsigned y = cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &rowPointer, 1);
    std::uint8_t* dst = out.rgba.data() + std::size_t(y) * width * 4;
    for (unsigned x = 0; x < width; ++x) {
      dst[x * 4 + 0] = row[x * 3 + 0];
      dst[x * 4 + 1] = row[x * 3 + 1];
      dst[x * 4 + 2] = row[x * 3 + 2];
      dst[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace platform
