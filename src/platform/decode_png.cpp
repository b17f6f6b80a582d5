// PNG from memory to RGBA with libpng; errors come back through setjmp.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/decode_limits.h"
#include "platform/decoders.h"
#include "platform/out_of_memory.h"

namespace platform {
namespace {

struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
  char message[200];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > src->size - src->at) png_error(png, "file is truncated");
  std::memcpy(out, src->data + src->at, length);
  src->at += length;
}

void OnError(png_structp png, png_const_charp message) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  // libpng's own failed allocations ("Out of memory", "IDAT: insufficient
  // memory", ...) say it in the game's words.
  if (std::strstr(message, "Out of memory") || std::strstr(message, "insufficient memory"))
    message = detail::OutOfMemory;
  std::snprintf(src->message, sizeof src->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// True when every chunk up to IEND lies inside the data. libpng sizes a
// chunk's buffer by the length the chunk claims before reading it.
bool ChunksInside(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 8; size - at >= 12;) {
    const std::uint32_t length = png_get_uint_32(data + at);
    if (length > size - at - 12) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 12 + std::size_t(length);
  }
  return false;
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, Pixels& out, std::string& error) {
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    detail::SetError(error, "not a PNG file");
    return false;
  }
  if (!ChunksInside(data, size)) {
    detail::SetError(error, "file is truncated");
    return false;
  }
  PngSource src{data, size, 0, "corrupt PNG data"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, OnError, OnWarning);
  if (!png) {
    detail::SetError(error, detail::OutOfMemory);
    return false;
  }
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (!info || setjmp(png_jmpbuf(png))) {
    // Taken before the destroy, which clears info.
    const bool haveInfo = info != nullptr;
    png_destroy_read_struct(&png, haveInfo ? &info : nullptr, nullptr);
    detail::SetError(error, haveInfo ? src.message : detail::OutOfMemory);
    out = Pixels{};
    return false;
  }
  png_set_read_fn(png, &src, ReadFromMemory);
  png_set_user_limits(png, detail::MaxImageSide, detail::MaxImageSide);
  png_set_chunk_malloc_max(png, 8u * 1024u * 1024u);
  // Text, colour profiles and the other ancillary chunks change no pixel we
  // decode; skipped unread, their compressed text cannot inflate either.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  if (!detail::ImageSizeAllowed(width, height)) png_error(png, "image too large");

  // Everything to 8-bit RGBA: palettes and tRNS expanded, gray widened, alpha added.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected layout");

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  bool haveMemory = detail::TryAssign(out.rgba, std::size_t(width) * height * 4);
  try {
    rows.resize(height);
  } catch (const std::bad_alloc&) {
    haveMemory = false;
  }
  // Outside the handler: the jump must not leave a catch block.
  if (!haveMemory) png_error(png, detail::OutOfMemory);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgba.data() + std::size_t(y) * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace platform
