// Helpers for the shell's tests: a folder of tiny data files, passes run by
// hand around one scene handler, scripted keys and call-log queries.
#pragma once

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"
#include "support/game_test.h"
#include "test_support.h"

namespace shell_test {

// The ship's own files, loaded by the player code rather than the tables.
inline const std::vector<std::string> shipImageFiles = {
    "img/player/player0.png", "img/player/player1.png", "img/player/shot0.png",
    "img/player/shot1.png",   "img/player/powerR.png",  "img/player/powerY.png",
    "img/player/powerG.png",  "img/player/powerB.png",  "img/player/hpLogo.png"};
inline const char* const shipShotSound = "sound/shoot2.wav";

inline void WritePng(const std::filesystem::path& path, int w, int h) {
  std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4, 0x80);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
      << path;
}

inline void WriteJpeg(const std::filesystem::path& path, int w, int h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(std::size_t(w) * 3, 0x40);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// 10 ms of silence, 16-bit mono.
inline void WriteWav(const std::filesystem::path& path) {
  const std::uint32_t rate = 22050, samples = 220, dataBytes = samples * 2;
  auto u32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [](std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
  };
  std::string s = "RIFF";
  u32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  u32(s, 16);
  u16(s, 1);
  u16(s, 1);
  u32(s, rate);
  u32(s, rate * 2);
  u16(s, 2);
  u16(s, 16);
  s += "data";
  u32(s, dataBytes);
  s.append(dataBytes, '\0');
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(s.data(), 1, s.size(), f);
  std::fclose(f);
}

inline void WriteImage(const std::filesystem::path& dir, const std::string& file) {
  const auto path = dir / file;
  std::filesystem::create_directories(path.parent_path());
  if (path.extension() == ".jpg")
    WriteJpeg(path, 8, 8);
  else
    WritePng(path, 8, 8);
}

inline void WriteSound(const std::filesystem::path& dir, const std::string& file) {
  const auto path = dir / file;
  std::filesystem::create_directories(path.parent_path());
  WriteWav(path);
}

// Every test runs inside a fresh folder holding a tiny copy of every image
// and sound the game loads, so that handles are valid and the log names files.
class DataFolderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    previous_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("sorvanne-shell-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (const AssetFile& a : imageAssetFiles) WriteImage(dir_, a.file);
    for (const auto& f : shipImageFiles) WriteImage(dir_, f);
    for (const AssetFile& a : soundAssetFiles) WriteSound(dir_, a.file);
    WriteSound(dir_, shipShotSound);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    GameTest::TearDown();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, previous_;
};

// The state start-up leaves, without running WinMain: the headless library,
// the ship, the tables.
class ShellTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    StartHeadless();
    ASSERT_TRUE(StartUp());
  }
};

// One pass as the frame loop runs it, around one handler, with these keys held.
inline void RunPass(void (*handler)(), std::initializer_list<int> keys = {}) {
  ClearDrawTarget();
  std::fill(std::begin(keySnapshot), std::end(keySnapshot), 0);
  for (int k : keys) keySnapshot[k] = 1;
  handler();
  PresentBackBuffer();
}

// Keys held over a range of passes, for HeadlessConfig::keys.
struct KeyHold {
  int first, last;
  int key;
};

inline std::function<void(int, std::uint8_t*)> ScriptedKeys(std::vector<KeyHold> holds) {
  return [holds](int pass, std::uint8_t* keys) {
    std::fill(keys, keys + 256, 0);
    for (const KeyHold& h : holds)
      if (pass >= h.first && pass <= h.last) keys[h.key] = 1;
  };
}

inline std::vector<platform::CallRecord> CallsOfPass(const std::string& op, int pass) {
  std::vector<platform::CallRecord> out;
  for (const auto& c : platform::CallLog())
    if (op == c.op && c.pass == pass) out.push_back(c);
  return out;
}

inline std::vector<int> PassesOf(const std::string& op, const std::string& file = "") {
  std::vector<int> out;
  for (const auto& c : platform::CallLog())
    if (op == c.op && (file.empty() || TextArg(c, "file") == file)) out.push_back(c.pass);
  return out;
}

// Index in the log of the first call of op (with that file), or -1.
inline int FirstIndexOf(const std::string& op, const std::string& file = "") {
  const auto& log = platform::CallLog();
  for (std::size_t i = 0; i < log.size(); ++i)
    if (op == log[i].op && (file.empty() || TextArg(log[i], "file") == file)) return int(i);
  return -1;
}

// One image draw as the test sees it: file, place, transparency and the
// blend state the draw was made under.
struct Draw {
  std::string file;
  int x, y, transparent;
  int blendMode, blendValue;
  bool operator==(const Draw&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Draw& d) {
  return os << d.file << " at (" << d.x << ", " << d.y << ") transparent " << d.transparent
            << " blend (" << d.blendMode << ", " << d.blendValue << ")";
}

inline std::vector<Draw> DrawsOfPass(int pass) {
  std::vector<Draw> out;
  int mode = 0, value = 0;
  for (const auto& c : platform::CallLog()) {
    if (std::string(c.op) == "SetBlendMode") {
      mode = int(IntArg(c, "mode"));
      value = int(IntArg(c, "value"));
    }
    if (c.pass == pass && std::string(c.op) == "DrawImageAt")
      out.push_back({TextArg(c, "file"), int(IntArg(c, "x")), int(IntArg(c, "y")),
                     int(IntArg(c, "transparent")), mode, value});
  }
  return out;
}

// A piece drawn by DrawImageRegion.
struct Piece {
  std::string file;
  int x, y, srcX, srcY, width, height;
  bool operator==(const Piece&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Piece& p) {
  return os << p.file << " (" << p.srcX << ", " << p.srcY << ", " << p.width << ", "
            << p.height << ") at (" << p.x << ", " << p.y << ")";
}

inline std::vector<Piece> PiecesOfPass(int pass) {
  std::vector<Piece> out;
  for (const auto& c : CallsOfPass("DrawImageRegion", pass))
    out.push_back({TextArg(c, "file"), int(IntArg(c, "x")), int(IntArg(c, "y")),
                   int(IntArg(c, "srcX")), int(IntArg(c, "srcY")), int(IntArg(c, "width")),
                   int(IntArg(c, "height"))});
  return out;
}

inline std::vector<int> TintsOfPass(int pass) {
  std::vector<int> out;
  for (const auto& c : CallsOfPass("SetDrawTint", pass)) out.push_back(int(IntArg(c, "r")));
  return out;
}

}  // namespace shell_test
