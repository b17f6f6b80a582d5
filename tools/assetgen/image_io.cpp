/*
 * Turns a float canvas into 8-bit pixels and writes them through libpng or libjpeg. Both writers
 * call Pixels8 first, so conversion from the canvas and the rule about black pixels live in one
 * place. Each library reports a fatal error by a long jump back into the writer, which frees the
 * library state, closes the file and returns false. The result of fclose counts as well, because
 * buffered bytes may fail to reach the disk only then.
 */
#include "image_io.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace art {

static unsigned char Byte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<unsigned char>(std::lround(v * 255.0f));
}

// Rows of 8-bit pixels, RGB or RGBA.
static std::vector<unsigned char> Pixels8(const Canvas& c, Kind kind) {
  int n = kind == Kind::Sprite ? 4 : 3;
  std::vector<unsigned char> out(std::size_t(c.w) * c.h * n);
  for (int i = 0; i < c.w * c.h; ++i) {
    const float* p = &c.px[std::size_t(i) * 4];
    unsigned char* o = &out[std::size_t(i) * n];
    // Canvas colours are stored multiplied by alpha, so taking them unchanged already gives the
    // picture over black.
    if (kind == Kind::Opaque) {
      o[0] = Byte(p[0]), o[1] = Byte(p[1]), o[2] = Byte(p[2]);
      continue;
    }
    unsigned char a = Byte(p[3]);
    // The test is on the rounded alpha, so anything under about 0.002 becomes fully transparent
    // and the division below never meets a zero.
    if (a == 0) {
      o[0] = o[1] = o[2] = o[3] = 0;
      continue;
    }
    // PNG wants colour without alpha multiplied in: a stored 0.25 at alpha 0.5 comes out as 0.5,
    // or 128.
    o[0] = Byte(p[0] / p[3]), o[1] = Byte(p[1] / p[3]), o[2] = Byte(p[2] / p[3]), o[3] = a;
    // Transparent draws skip pure black, so a visible pixel must never be exactly black.
    if (o[0] == 0 && o[1] == 0 && o[2] == 0) o[0] = o[1] = o[2] = 1;
  }
  return out;
}

bool WritePng(const std::string& path, const Canvas& c, Kind kind) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<unsigned char> data = Pixels8(c, kind);
  std::vector<png_bytep> rows(c.h);
  int n = kind == Kind::Sprite ? 4 : 3;
  for (int y = 0; y < c.h; ++y) rows[y] = &data[std::size_t(y) * c.w * n];
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::fprintf(stderr, "assetgen: libpng failed on %s\n", path.c_str());
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, c.w, c.h, 8,
               kind == Kind::Sprite ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

namespace {
struct JpegError {
  // Must stay the first member: cinfo->err points here, and OnJpegError casts that pointer back to
  // the whole struct.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
void OnJpegError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
}  // namespace

bool WriteJpeg(const std::string& path, const Canvas& c, int quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  std::vector<unsigned char> data = Pixels8(c, Kind::Opaque);
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  // The stock handler ends the process; this one returns control to WriteJpeg.
  err.mgr.error_exit = OnJpegError;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    std::fprintf(stderr, "assetgen: libjpeg failed on %s\n", path.c_str());
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = c.w;
  cinfo.image_height = c.h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Reads in_color_space, so it follows the input fields; it also resets quality and sampling, so
  // those are set after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Full-resolution chroma: the fine colour edges of clouds and text stay crisp.
  cinfo.comp_info[0].h_samp_factor = 1;
  cinfo.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &data[std::size_t(cinfo.next_scanline) * c.w * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

}  // namespace art
