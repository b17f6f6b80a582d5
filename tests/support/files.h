// Small image and sound files written by the tests, and the scratch folders
// they are written into.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder of the test's own under the temp folder, removed with
// everything in it when the object goes. Enter() makes it the working folder
// until then.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  void Enter();

 private:
  std::filesystem::path path_;
  std::filesystem::path left_;  // the working folder before Enter, if entered
};

struct PngSpec {
  int width, height, colourType, bitDepth;
  std::vector<std::uint8_t> rows;  // packed rows as stored
  std::vector<png_color> palette;
  std::vector<std::uint8_t> trns;
  bool interlaced = false;
};

// The writers make the folders a file needs and fail the test when the file
// cannot be written.
void WritePng(const std::string& file, const PngSpec& spec);
// An 8-bit RGBA image, `rgba` row by row.
void WriteRgbaPng(const std::string& file, int width, int height,
                  const std::vector<std::uint8_t>& rgba);
// An 8-bit RGB or grey (components 3 or 1) JPEG at quality 100.
void WriteJpeg(const std::string& file, int width, int height, int components,
               const std::vector<std::uint8_t>& pixels);
// An image of one grey, where only its size matters: a PNG, or a JPEG for a
// name ending in ".jpg".
void WritePlainImage(const std::string& file, int width, int height);

// A PCM wave of `frames` silent sample frames.
std::vector<std::uint8_t> WaveBytes(int channels, int rate, int bits, std::uint32_t frames);
// Silence that plays for `ms` milliseconds (8-bit mono at 8 kHz).
void WriteSilentWav(const std::string& file, int ms);

void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& file);
