/*
 * Builds the tests' files from values in memory and manages the temporary folder they go into. The
 * writers get their stream from OpenForWriting, which creates parent folders and reports a failed
 * open, so a writer that receives null just returns. Images go through libpng and libjpeg, while a
 * wave is first assembled as bytes and then written like any other byte block. Relative names
 * resolve against the working folder, so ScratchFolder::Enter decides where they land.
 */
#include "support/files.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  // mkdtemp overwrites the six X characters in place, so it needs this writable string. If it
  // fails, path_ stays empty and the destructor removes nothing.
  std::string name = (fs::temp_directory_path() / "sorvanne-test.XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a scratch folder";
    return;
  }
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The old working folder is restored before the tree is deleted, so the process is not left
  // standing in a removed folder. The error_code overloads keep a filesystem error from throwing
  // out of the destructor.
  if (!left_.empty()) fs::current_path(left_, ignored);
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

void ScratchFolder::Enter() {
  // Only the first call records the folder to return to; a second one would otherwise record the
  // scratch folder itself.
  if (left_.empty()) left_ = fs::current_path();
  fs::current_path(path_);
}

namespace {

// The file opened for writing, its folder made first; null (and a failure) if it cannot be.
std::FILE* OpenForWriting(const std::string& file) {
  const fs::path parent = fs::path(file).parent_path();
  if (!parent.empty()) fs::create_directories(parent);
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) ADD_FAILURE() << "cannot write " << file;
  return f;
}

}  // namespace

void WritePng(const std::string& file, const PngSpec& spec) {
  std::FILE* f = OpenForWriting(file);
  if (f == nullptr) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so the cleanup for every png call below
  // sits here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    ADD_FAILURE() << "libpng failed on " << file;
    return;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette and transparency have to be set before png_write_info, which writes the chunks
  // that come ahead of the pixels.
  if (!spec.palette.empty())
    png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.trns.empty())
    png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
  png_write_info(png, info);
  // The row length comes from the data, not from width and depth, so packed formats work too: 4
  // bytes for a height of 2 give 2 bytes a row. The height must not be zero, and the rows must all
  // be equally long.
  std::size_t rowBytes = spec.rows.size() / spec.height;
  std::vector<png_bytep> rows;
  for (int y = 0; y < spec.height; ++y)
    rows.push_back(const_cast<png_bytep>(spec.rows.data() + y * rowBytes));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void WriteRgbaPng(const std::string& file, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
  WritePng(file, PngSpec{width, height, PNG_COLOR_TYPE_RGBA, 8, rgba, {}, {}});
}

void WriteJpeg(const std::string& file, int width, int height, int components,
               const std::vector<std::uint8_t>& pixels) {
  std::FILE* f = OpenForWriting(file);
  if (f == nullptr) return;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

void WritePlainImage(const std::string& file, int width, int height) {
  const std::size_t pixels = std::size_t(width) * height;
  if (fs::path(file).extension() == ".jpg")
    WriteJpeg(file, width, height, 3, std::vector<std::uint8_t>(pixels * 3, 0x80));
  else
    WriteRgbaPng(file, width, height, std::vector<std::uint8_t>(pixels * 4, 0x80));
}

namespace {

// Low byte first, as RIFF files store numbers: 0x01020304 becomes 04 03 02 01.
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}

}  // namespace

std::vector<std::uint8_t> WaveBytes(int channels, int rate, int bits, std::uint32_t frames) {
  std::uint32_t dataBytes = frames * channels * bits / 8;
  std::vector<std::uint8_t> v{'R', 'I', 'F', 'F'};
  // The RIFF size counts everything after itself: 4 bytes for WAVE, 24 for the format chunk and 8
  // for the data chunk's header make 36. With 400 data bytes it is 436, and the file has 444.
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
  // Silence is the middle of the sample range: 0x80 for unsigned 8-bit samples, 0 for signed
  // 16-bit ones.
  v.resize(v.size() + dataBytes, bits == 8 ? 0x80 : 0);
  return v;
}

void WriteSilentWav(const std::string& file, int ms) {
  constexpr int rate = 8000;
  WriteBytes(file, WaveBytes(1, rate, 8, std::uint32_t(rate / 1000 * ms)));
}

void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = OpenForWriting(file);
  if (f == nullptr) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A file that cannot be opened yields an empty vector, the same as an empty file.
std::vector<std::uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}
