// Writes small PNG, JPEG and WAV files for the platform tests into a scratch folder.
#pragma once

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_files {

// A folder of the test's own, removed when the object goes.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    // The process id keeps test programs that run at the same time in separate folders.
    path = std::filesystem::temp_directory_path() /
           ("sorvanne_platform_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    // With an error code, a failed removal is not thrown; an exception leaving a destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  // Only joins the path; nothing is created on disk.
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

struct PngSpec {
  int width, height, colourType, bitDepth;
  // Rows have equal length, each padded to whole bytes: at 1 bit a pixel, a width of 10 takes 2
  // bytes. Interlaced images are given as plain rows too.
  std::vector<std::uint8_t> rows;  // packed rows as stored
  std::vector<png_color> palette;
  std::vector<std::uint8_t> trns;
  bool interlaced = false;
};

inline void WritePng(const std::string& file, const PngSpec& spec) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error jumps back to this point, so it is set before the calls that write.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info, which writes the chunks that
  // come ahead of the pixels. An empty vector leaves its chunk out.
  if (!spec.palette.empty())
    png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.trns.empty())
    png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
  png_write_info(png, info);
  // Row length follows from the data: a 3x2 RGBA image has 24 bytes, so 12 a row. The height must
  // not be 0.
  std::size_t rowBytes = spec.rows.size() / spec.height;
  std::vector<png_bytep> rows;
  for (int y = 0; y < spec.height; ++y)
    rows.push_back(const_cast<png_bytep>(spec.rows.data() + y * rowBytes));
  // Takes the whole image at once and makes the interlace passes itself.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// An 8-bit RGBA image, `rgba` row by row.
inline void WriteRgbaPng(const std::string& file, int width, int height,
                         const std::vector<std::uint8_t>& rgba) {
  WritePng(file, PngSpec{width, height, PNG_COLOR_TYPE_RGBA, 8, rgba, {}, {}});
}

inline void WriteJpeg(const std::string& file, int width, int height, int components,
                      const std::vector<std::uint8_t>& pixels) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the program on a fatal error.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  // Must be set before jpeg_set_defaults, which picks its settings from the input colour space.
  // Anything but one component is taken as RGB.
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // JPEG loses detail even at 100, so decoded pixels are close to the input, not always equal.
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // The library advances next_scanline itself, so the loop needs no counter.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

// Low byte first, as RIFF files store numbers: 0x12345678 becomes 78 56 34 12.
inline void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
inline void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}

// A PCM wave of `frames` silent sample frames.
inline std::vector<std::uint8_t> WaveBytes(int channels, int rate, int bits, std::uint32_t frames) {
  std::uint32_t dataBytes = frames * channels * bits / 8;
  std::vector<std::uint8_t> v{'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
  // data.
  Put32(v, 36 + dataBytes);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(v, 16);
  Put16(v, 1);
  Put16(v, std::uint16_t(channels));
  Put32(v, std::uint32_t(rate));
  Put32(v, std::uint32_t(rate * channels * bits / 8));
  Put16(v, std::uint16_t(channels * bits / 8));
  Put16(v, std::uint16_t(bits));
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  Put32(v, dataBytes);
  // 8-bit samples are unsigned with silence at 0x80, while 16-bit ones are signed with silence at
  // 0.
  v.resize(v.size() + dataBytes, bits == 8 ? 0x80 : 0);
  return v;
}

inline void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  // Replaces what the file held. The temporary stream closes at the end of the statement, so the
  // bytes are written out before the caller goes on.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& file) {
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace test_files
