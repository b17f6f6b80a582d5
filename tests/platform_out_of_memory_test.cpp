// Memory that runs out while a file is read or decoded: the decoders say so
// and return false, the loaders give that file's handle as -1 with one line
// naming it, and the game plays on, at start-up as at the end screens'
// reload. The failures are made with FailingNew (tests/support).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/decoders.h"
#include "shell/assets.h"
#include "support/call_log.h"
#include "support/failing_new.h"
#include "support/files.h"
#include "support/shell_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

#define SKIP_WITHOUT_FAILING_NEW() \
  if (!FailingNew::Available()) GTEST_SKIP() << "operator new is the sanitizer's here"

Bytes FileBytes(void (*write)(const std::string&)) {
  ScratchFolder dir;
  const std::string file = dir / "file";
  write(file);
  return ReadBytes(file);
}

// Fixed noise, so that the file is tens of KB as well as its 256 KB of pixels.
Bytes Noise(std::size_t size) {
  Bytes out(size);
  std::uint32_t x = 12345;
  for (auto& byte : out) byte = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  return out;
}
void WriteBigPng(const std::string& file) { WriteRgbaPng(file, 256, 256, Noise(256 * 256 * 4)); }
void WriteBigJpeg(const std::string& file) { WriteJpeg(file, 256, 256, 3, Noise(256 * 256 * 3)); }
// Two seconds at 8 kHz: 16 KB of samples.
void WriteLongWave(const std::string& file) { WriteSilentWav(file, 2000); }

struct DecoderCase {
  const char* name;
  void (*write)(const std::string&);
  std::function<bool(const Bytes&, std::string&)> decode;
};

const DecoderCase decoderCases[] = {
    {"Png", WriteBigPng,
     [](const Bytes& b, std::string& e) {
       platform::Pixels p;
       return platform::DecodePng(b.data(), b.size(), p, e) || !p.rgba.empty();
     }},
    {"Jpeg", WriteBigJpeg,
     [](const Bytes& b, std::string& e) {
       platform::Pixels p;
       return platform::DecodeJpeg(b.data(), b.size(), p, e) || !p.rgba.empty();
     }},
    {"Wav", WriteLongWave,
     [](const Bytes& b, std::string& e) {
       platform::Wave w;
       return platform::DecodeWav(b.data(), b.size(), w, e) || !w.samples.empty();
     }},
};

// The decoders' output buffer cannot be had: false, the reason, nothing
// thrown, nothing left in the output; with memory back the same bytes decode.
TEST(PlatformOutOfMemory, DecodersReturnFalseWithTheReason) {
  SKIP_WITHOUT_FAILING_NEW();
  for (const DecoderCase& c : decoderCases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = FileBytes(c.write);
    std::string error;
    bool decoded = true;
    {
      FailingNew fail(8 << 10);
      EXPECT_NO_THROW(decoded = c.decode(bytes, error));
      EXPECT_GE(fail.refused(), 1);
    }
    EXPECT_FALSE(decoded);
    EXPECT_EQ(error, "out of memory");
    EXPECT_TRUE(c.decode(bytes, error)) << error;
  }
}

// A picture drawn for the first time without the memory for its texture:
// one line naming it, the draw does nothing, and no line again on later draws.
class TextureOutOfMemory : public GameTest {};

TEST_F(TextureOutOfMemory, DrawsNothingWithOneLine) {
  SKIP_WITHOUT_FAILING_NEW();
  ScratchFolder dir;
  const std::string file = dir / "picture.png";
  WriteBigPng(file);
  platform::HeadlessConfig config;
  config.renderEveryPass = true;
  config.logCalls = false;
  StartHeadless(config);
  const int handle = LoadImageFile(file.c_str());
  ASSERT_GE(handle, 0);
  auto draw = [&] {
    ClearDrawTarget();
    EXPECT_EQ(DrawImageAt(0, 0, handle, 1), 0);
    PresentBackBuffer();
  };
  testing::internal::CaptureStderr();
  {
    FailingNew fail(64 << 10);
    draw();
  }
  draw();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "sorvanne: cannot make a texture \"" + file + "\": out of memory\n");
}

struct LoadCase {
  const char* name;
  void (*write)(const std::string&);
  bool image;
  int spare;  // requests let through first: 0 fails the file's read, 1 its decoding
};

std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.name; }

class LoadOutOfMemory : public GameTest, public ::testing::WithParamInterface<LoadCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::HeadlessConfig config;
    config.logCalls = false;
    StartHeadless(config);
  }
  int Load(const std::string& file) const {
    return GetParam().image ? LoadImageFile(file.c_str()) : LoadSoundFile(file.c_str(), 3, -1);
  }
  ScratchFolder dir;
};

// One line naming the file, handle -1, and nothing left behind: the same file
// loads once the memory is back.
TEST_P(LoadOutOfMemory, FailsThatFileWithOneLine) {
  SKIP_WITHOUT_FAILING_NEW();
  const LoadCase& c = GetParam();
  const std::string file = dir / (c.image ? "picture" : "sound.wav");
  c.write(file);
  const int before = c.image ? platform::LiveImageCount() : platform::LiveSoundCount();

  testing::internal::CaptureStderr();
  int handle = 0;
  {
    FailingNew fail(1 << 10, c.spare);
    handle = Load(file);
    EXPECT_GE(fail.refused(), 1);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(err, std::string("sorvanne: cannot load ") + (c.image ? "image" : "sound") + " \"" +
                     file + "\": out of memory\n");
  EXPECT_EQ(c.image ? platform::LiveImageCount() : platform::LiveSoundCount(), before);

  handle = Load(file);
  EXPECT_GE(handle, 0);
  if (c.image) {
    int w = 0, h = 0;
    EXPECT_EQ(QueryImageSize(handle, &w, &h), 0);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadOutOfMemory,
                         ::testing::Values(LoadCase{"PngRead", WriteBigPng, true, 0},
                                           LoadCase{"PngPixels", WriteBigPng, true, 1},
                                           LoadCase{"JpegPixels", WriteBigJpeg, true, 1},
                                           LoadCase{"WaveRead", WriteLongWave, false, 0},
                                           LoadCase{"WaveSamples", WriteLongWave, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole game's loads with memory for small pictures only: the two
// full-screen backdrops fail, each with its line, at start-up and again at the
// game-over screen's reload; the title still draws without its backdrop, and
// with memory back the next reload has them.
class GameOutOfMemory : public DataFolderTest {};

TEST_F(GameOutOfMemory, BigPicturesFailAloneAndTheGamePlaysOn) {
  SKIP_WITHOUT_FAILING_NEW();
  const char* const big[] = {"img/titleBackground3.jpg", "img/s001[1].jpg"};
  for (const char* file : big) WritePlainImage(file, 640, 480);  // 1.2 MB of pixels each
  std::string lines;
  for (const char* file : big)
    lines += std::string("sorvanne: cannot load image \"") + file + "\": out of memory\n";
  StartHeadless();

  testing::internal::CaptureStderr();
  {
    FailingNew fail(512 << 10);
    ASSERT_TRUE(StartUp());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), lines);
  EXPECT_EQ(imageTitleBackdrop, -1);
  EXPECT_EQ(imageGameOverBackdrop, -1);
  EXPECT_GE(imageTitle, 0);
  EXPECT_GE(imageCloudBackground, 0);

  // From the logo to the title menu, which draws all but its backdrop.
  for (int pass = 0; pass < 400 && scene == SceneLogo; ++pass) RunPass(RunLogoScene);
  ASSERT_EQ(scene, SceneTitleMenu);
  platform::ClearCallLog();
  RunPass(RunTitleMenu);
  const auto draws = CallsOf("DrawImageAt");
  ASSERT_EQ(draws.size(), 5u);  // the backdrop, the title, three menu items
  EXPECT_EQ(draws[0].result, -1);
  for (std::size_t i = 1; i < draws.size(); ++i) EXPECT_EQ(draws[i].result, 0);

  // Enter on the game-over screen reloads every picture, in the same memory.
  scene = SceneGameOver;
  testing::internal::CaptureStderr();
  {
    FailingNew fail(512 << 10);
    RunPass(RunGameOverScene, {KeyEnter});
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), lines);
  EXPECT_EQ(scene, SceneLogo);
  EXPECT_EQ(imageTitleBackdrop, -1);
  EXPECT_GE(imageTitle, 0);

  scene = SceneGameOver;
  RunPass(RunGameOverScene, {KeyEnter});
  EXPECT_GE(imageTitleBackdrop, 0);
  EXPECT_GE(imageGameOverBackdrop, 0);
}

}  // namespace
