// Sounds and music: wave decoding, copies played in turn, virtual play time, music files.
#include <gtest/gtest.h>

#include "platform/decoders.h"
#include "support/call_log.h"
#include "support/files.h"
#include "support/game_test.h"
#include "support/tunes.h"

namespace {

// Samples are counted in bytes: 10 stereo frames of 16 bits make 10 * 2 * 16 / 8 = 40. A wave
// without frames is valid, and 1,000 frames at 100 a second last exactly ten seconds, the longest
// accepted.
TEST(PlatformSound, DecodesPcmWaves) {
  struct Case {
    int channels, rate, bits;
    std::uint32_t frames;
  } cases[] = {{1, 22050, 8, 100}, {2, 44100, 16, 10}, {1, 8000, 16, 0}, {1, 100, 8, 1000}};
  for (const Case& c : cases) {
    auto bytes = WaveBytes(c.channels, c.rate, c.bits, c.frames);
    platform::Wave wave;
    std::string error;
    ASSERT_TRUE(platform::DecodeWav(bytes.data(), bytes.size(), wave, error)) << error;
    EXPECT_EQ(wave.channels, c.channels);
    EXPECT_EQ(wave.rate, c.rate);
    EXPECT_EQ(wave.bits, c.bits);
    EXPECT_EQ(wave.samples.size(), c.frames * c.channels * c.bits / 8);
  }
}

TEST(PlatformSound, RefusesMalformedWaves) {
  auto base = WaveBytes(1, 8000, 16, 8);
  // Overwrites bytes in place, so the length stays that of the valid wave. The offsets follow the
  // 44-byte header WaveBytes writes: format tag at 20, channels at 22, rate at 24, block align at
  // 32, bits at 34, data chunk at 36 and its size at 40.
  auto edit = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    auto v = base;
    std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<long>(at));
    return v;
  };
  // Ahead of the valid wave's own, a format chunk claiming one sample a
  // second: the one the mixer reads.
  auto slowFirst = WaveBytes(1, 44100, 8, 100);
  std::vector<std::uint8_t> slowFormat(slowFirst.begin() + 12, slowFirst.begin() + 36);
  // The copied chunk starts at file offset 12, so its bytes 12 to 15 are the rate field at offset
  // 24, stored low byte first. At one sample a second the 100 frames would last 100 seconds; at
  // the second chunk's 44,100 they take about 2 ms.
  slowFormat[12] = 1, slowFormat[13] = slowFormat[14] = slowFormat[15] = 0;
  slowFirst.insert(slowFirst.begin() + 12, slowFormat.begin(), slowFormat.end());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not riff", edit(0, {'R', 'I', 'F', 'X'})},
      {"not wave", edit(8, {'A', 'V', 'I', ' '})},
      {"float samples", edit(20, {3, 0})},
      {"three channels", edit(22, {3, 0})},
      {"24 bits", edit(34, {24, 0})},
      {"rate zero", edit(24, {0, 0, 0, 0})},
      {"bad block align", edit(32, {7, 0})},
      {"short format chunk", edit(16, {8, 0, 0, 0})},
      {"format chunk past the end", edit(16, {0xff, 0xff, 0xff, 0x7f})},
      {"data past the end", edit(40, {0xff, 0xff, 0xff, 0xff})},
      {"cut in the data", std::vector<std::uint8_t>(base.begin(), base.end() - 3)},
      {"no data chunk", edit(36, {'l', 'i', 's', 't'})},
      {"header only", std::vector<std::uint8_t>(base.begin(), base.begin() + 12)},
      {"longer than ten seconds", WaveBytes(1, 100, 8, 1001)},
      {"first format chunk too slow", slowFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Wave wave;
    std::string error;
    // An exact-size copy, so reading past the end is caught by the sanitizers.
    std::vector<std::uint8_t> exact(c.bytes);
    // A refusal must also give a reason, so a bare false is not enough.
    EXPECT_FALSE(platform::DecodeWav(exact.data(), exact.size(), wave, error));
    EXPECT_FALSE(error.empty());
  }
}

struct SoundFixture : GameTest {
  ScratchFolder dir;
  std::string file;
  // A wave of `ms` milliseconds, loaded with three copies.
  int Load(int ms) {
    // At 1,000 one-byte mono frames a second, one frame lasts one millisecond, so the frame count
    // is the duration. Tests call StartHeadless before this.
    file = dir / "beep.wav";
    WriteBytes(file, WaveBytes(1, 1000, 8, std::uint32_t(ms)));
    return LoadSoundFile(file.c_str(), 3, -1);
  }
};

// Each present moves the clock 17 ms, so 34 ms is exactly two passes. The end is exclusive: at 34
// ms the sound no longer plays.
TEST_F(SoundFixture, PlaysForTheWaveDurationInVirtualTime) {
  StartHeadless();
  int sound = Load(34);
  ASSERT_GE(sound, 1);
  EXPECT_EQ(platform::SoundFile(sound), file);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  EXPECT_EQ(StartSound(sound, 1, 1), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  PresentBackBuffer();  // 17 ms
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  PresentBackBuffer();  // 34 ms: over
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  auto starts = CallsOf("StartSound");
  EXPECT_EQ(TextArg(starts.at(0), "file"), file);
  EXPECT_EQ(IntArg(starts.at(0), "restart"), 1);
}

// The handle counts as playing while at least one copy does, so it outlasts copy 1 and falls
// silent only when copy 2 ends at 57 ms.
TEST_F(SoundFixture, CopiesOverlapAndHaltStopsThemAll) {
  StartHeadless();
  int sound = Load(40);
  StartSound(sound, 1, 1);  // copy 1 at 0 ms, ends at 40
  PresentBackBuffer();
  StartSound(sound, 1, 1);  // copy 2 at 17 ms, ends at 57
  PresentBackBuffer();
  PresentBackBuffer();  // 51 ms: copy 1 is over, copy 2 plays on
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  PresentBackBuffer();  // 68 ms
  EXPECT_EQ(IsSoundPlaying(sound), 0);

  // Five starts against three copies must neither fail nor leave a copy that HaltSound misses.
  for (int i = 0; i < 5; ++i) StartSound(sound, 1, 1);  // more starts than copies
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  EXPECT_EQ(HaltSound(sound), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  // Halting stops the copies but keeps the sound loaded, so the same handle starts again.
  StartSound(sound, 1, 1);
  EXPECT_EQ(IsSoundPlaying(sound), 1);
}

TEST_F(SoundFixture, PlayTimeCrossesTheClockWrap) {
  platform::HeadlessConfig config;
  // Five milliseconds before the largest signed 32-bit value, so the first 17 ms pass already
  // crosses it. The 30 ms sound must still play at 17 ms and be over at 34 ms, which comparing
  // absolute end times across the wrap would get wrong.
  config.clockStart = 0x7fffffff - 5;
  StartHeadless(config);
  int sound = Load(30);
  StartSound(sound, 1, 1);
  PresentBackBuffer();
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  PresentBackBuffer();
  EXPECT_EQ(IsSoundPlaying(sound), 0);
}

TEST_F(SoundFixture, InvalidHandlesAndImageReleaseLeaveSoundsAlone) {
  StartHeadless();
  int sound = Load(100);
  // With one sound loaded, sound + 1 is the first handle never given out. Starting and halting
  // report -1, while the playing query answers a plain 0, and the halt is logged with an empty
  // file name.
  for (int bad : {-1, 0, sound + 1}) {
    EXPECT_EQ(StartSound(bad, 1, 1), -1);
    EXPECT_EQ(IsSoundPlaying(bad), 0);
    EXPECT_EQ(HaltSound(bad), -1);
    EXPECT_EQ(TextArg(LastCallOf("HaltSound"), "file"), "");
  }
  // Dropping the images must not touch sounds: the count stays 1 and the old handle still starts.
  DeleteAllImages(0);
  EXPECT_EQ(platform::LiveSoundCount(), 1);
  EXPECT_EQ(StartSound(sound, 1, 1), 0);

  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadSoundFile((dir / "missing.wav").c_str(), 3, -1), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("missing.wav"), std::string::npos);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  // The failed load leaves no live sound behind.
  EXPECT_EQ(platform::LiveSoundCount(), 1);
}

TEST(PlatformMusic, MissingFileIsSilenceAndOneLine) {
  ScratchFolder dir;
  std::string tune = dir / "tune.mid";
  WriteBytes(tune, test_tunes::OneNoteTune());
  StartHeadless();
  EXPECT_EQ(StartMusicFile(tune.c_str(), 3), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartMusicFile("absent.mid", 3), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("absent.mid"), std::string::npos);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  // Halting succeeds even though the latest start failed.
  EXPECT_EQ(HaltMusic(), 0);
  auto calls = CallsOf("StartMusicFile");
  // The failed start is logged as well, so the log shows what was asked for and not only what
  // played.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(TextArg(calls[0], "file"), tune);
  EXPECT_EQ(IntArg(calls[0], "mode"), 3);
  EXPECT_EQ(CallsOf("HaltMusic").size(), 1u);
}

// A damaged tune is read and refused once, with one line; every later start
// of it is silence without a word, while a sound tune beside it plays. A
// missing tune is named at every start, and a fresh start forgets verdicts.
TEST(PlatformMusic, DamagedTuneIsReportedOnceThenSilent) {
  ScratchFolder dir;
  const std::string bad = dir / "bad.mid", good = dir / "good.mid";
  WriteBytes(bad, test_tunes::NoiseBytes(3000));
  WriteBytes(good, test_tunes::OneNoteTune());
  StartHeadless();
  testing::internal::CaptureStderr();
  // Alternating the two tunes shows that the remembered refusal belongs to one file: the good tune
  // starts after each failure. The captured text is compared whole, so a second line for the bad
  // tune would fail the test.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(StartMusicFile(bad.c_str(), 3), -1);
    EXPECT_EQ(StartMusicFile(good.c_str(), 3), 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "sorvanne: cannot play music \"" + bad + "\": not a MIDI file\n");
  auto calls = CallsOf("StartMusicFile");
  ASSERT_EQ(calls.size(), 6u);
  // Even entries are the bad tune, odd ones the good. Silence concerns stderr only: each refused
  // start still returns and logs -1.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(TextArg(calls[i], "file"), i % 2 ? good : bad);
    EXPECT_EQ(calls[i].result, i % 2 ? 0 : -1);
  }

  // Checked sound once, then gone: named at each start as any missing tune.
  std::filesystem::remove(good);
  // The earlier good verdict must not hide that the file is gone, so two starts give two lines.
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartMusicFile(good.c_str(), 3), -1);
  EXPECT_EQ(StartMusicFile(good.c_str(), 3), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;

  // The new start drops the remembered refusal, so the bad tune is read and reported again.
  StartHeadless();
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartMusicFile(bad.c_str(), 3), -1);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not a MIDI file"), std::string::npos) << err;
}

}  // namespace
