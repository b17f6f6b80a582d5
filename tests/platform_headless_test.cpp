// Headless mode: passes, the virtual clock, close, shutdown, keys, chance, the call log.
#include <gtest/gtest.h>

#include <climits>

#include "support/call_log.h"
#include "support/headless.h"

namespace {

// One pass of the frame loop as the game runs it.
int RunPlatformPass() {
  // Taken before any drawing, so the wait at the end measures the whole pass.
  int start = ReadMillisecondClock(0);
  ClearDrawTarget();
  std::uint8_t keys[256];
  ReadKeyboardSnapshot(keys);
  PresentBackBuffer();
  // Asked after the present, so the pass that reaches closeAfterPasses is still drawn and
  // presented in full, but returns -1 and skips the wait.
  if (ProcessMessage() == -1) return -1;
  // The headless clock moves 17 ms in PresentBackBuffer and stands still between reads, so this
  // wait ends only because the present has already used up the period. A FramePeriodMs above 17
  // would spin here for ever.
  while (ReadMillisecondClock(0) - start < FramePeriodMs) {
  }
  return 0;
}

TEST(PlatformHeadless, PassesCountFromOneAndCloseAfterTheGivenNumber) {
  platform::HeadlessConfig config;
  config.closeAfterPasses = 3;
  std::vector<int> seen;
  config.afterPass = [&](int pass) {
    seen.push_back(pass);
    EXPECT_EQ(platform::PresentedPasses(), pass);
  };
  StartHeadless(config);
  EXPECT_EQ(platform::CurrentPass(), 0);
  EXPECT_EQ(ProcessMessage(), 0);
  int passes = 0;
  while (RunPlatformPass() == 0) ++passes;
  // Passes 1 and 2 return 0 and are counted; pass 3 returns -1, so the count is one less than the
  // passes seen by afterPass.
  EXPECT_EQ(passes, 2);  // the third pass ends the loop
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(platform::CurrentPass(), 3);
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(CallsOf("LibraryStart").at(0).pass, 0);
  // The third clear is logged as pass 3 and the second present as pass 2, so a pass runs from its
  // clear through its present.
  auto clears = CallsOf("ClearDrawTarget");
  ASSERT_EQ(clears.size(), 3u);
  EXPECT_EQ(clears[2].pass, 3);
  EXPECT_EQ(CallsOf("PresentBackBuffer").at(1).pass, 2);
}

TEST(PlatformHeadless, NeverClosesWithoutALimit) {
  StartHeadless();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(RunPlatformPass(), 0);
  EXPECT_EQ(platform::PresentedPasses(), 100);
}

TEST(PlatformHeadless, ClockAdvancesSeventeenPerPresentAndWraps) {
  platform::HeadlessConfig config;
  // The first present goes from INT_MAX - 20 to INT_MAX - 3. The second takes 3 steps to INT_MAX,
  // one more to INT_MIN and 13 beyond, 17 in all.
  config.clockStart = INT_MAX - 20;
  StartHeadless(config);
  EXPECT_EQ(ReadMillisecondClock(0), INT_MAX - 20);
  EXPECT_EQ(ReadMillisecondClock(0), INT_MAX - 20);  // stands still between flips
  PresentBackBuffer();
  EXPECT_EQ(ReadMillisecondClock(0), INT_MAX - 3);
  int before = ReadMillisecondClock(0);
  PresentBackBuffer();
  int after = ReadMillisecondClock(0);
  EXPECT_EQ(after, INT_MIN + 13);
  // Signed subtraction would overflow across the wrap, which is undefined; unsigned subtraction
  // works modulo 2^32 and gives 17.
  EXPECT_EQ(static_cast<int>(static_cast<unsigned>(after) - static_cast<unsigned>(before)), 17);
}

TEST(PlatformHeadless, FailedStartAndShutdown) {
  platform::HeadlessConfig config;
  config.failStart = true;
  // UseHeadless is called directly so that the test makes the LibraryStart call itself and sees
  // its result.
  platform::UseHeadless(config);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LibraryStart(), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST(PlatformHeadless, ShutdownTwiceThenEveryCallDoesNothing) {
  StartHeadless();
  int sound = LoadSoundFile("no such file.wav", 3, -1);
  EXPECT_EQ(sound, -1);
  EXPECT_EQ(LibraryShutdown(), 0);
  // A second shutdown still reports success, while the other calls below give -1.
  EXPECT_EQ(LibraryShutdown(), 0);
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(ClearDrawTarget(), -1);
  EXPECT_EQ(PresentBackBuffer(), -1);
  EXPECT_EQ(platform::PresentedPasses(), 0);
  EXPECT_EQ(SetDrawTint(1, 2, 3), -1);
  // The refused SetDrawTint leaves the tint at 255 instead of storing the 1.
  EXPECT_EQ(platform::CurrentDrawState().tintR, 255);
  EXPECT_EQ(LoadImageFile("none.png"), -1);
  EXPECT_EQ(StartMusicFile("none.mid", 3), -1);
  EXPECT_EQ(ProcessMessage(), -1);
  // The calls are still logged, so a test can see what the game did.
  EXPECT_EQ(CallsOf("LibraryShutdown").size(), 2u);
}

TEST(PlatformHeadless, KeysComeFromTheScriptForTheCurrentPass) {
  platform::HeadlessConfig config;
  config.keys = [](int pass, std::uint8_t* keys) {
    if (pass == 2) keys[0x2C] = 1;
  };
  StartHeadless(config);
  std::uint8_t keys[256];
  for (int pass = 1; pass <= 3; ++pass) {
    // The filler shows that the snapshot writes all 256 bytes: a key it left alone would still
    // hold 0xAA instead of 0.
    std::fill(keys, keys + 256, 0xAA);
    // The clear has to come before the snapshot, as it begins the pass whose number the key script
    // is given.
    ClearDrawTarget();
    ReadKeyboardSnapshot(keys);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(keys[k], (pass == 2 && k == 0x2C) ? 1 : 0) << k;
    PresentBackBuffer();
  }
}

TEST(PlatformHeadless, RandomUpToIsSeededUniformAndInclusive) {
  // Each call starts headless mode again, so the sequence begins afresh from the seed and does not
  // depend on earlier draws.
  auto draw = [](std::uint32_t seed, int n, int count) {
    platform::HeadlessConfig config;
    config.seed = seed;
    config.logCalls = false;
    StartHeadless(config);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(RandomUpTo(n));
    return out;
  };
  EXPECT_EQ(draw(7, 1000, 50), draw(7, 1000, 50));
  EXPECT_NE(draw(7, 1000, 50), draw(8, 1000, 50));
  // The first numbers for seed 1 are fixed on every machine.
  EXPECT_EQ(draw(1, 99, 5), (std::vector<int>{3, 26, 14, 99, 95}));

  // The limit is included, so n = 3 has four results, 0 to 3, and 40000 draws give about 10000 of
  // each. The margin of 400 is over four standard deviations (about 87), and the fixed seed keeps
  // the counts the same on each run.
  std::vector<int> counts(4);
  for (int v : draw(3, 3, 40000)) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    ++counts[v];
  }
  for (int c : counts) EXPECT_NEAR(c, 10000, 400);
  EXPECT_EQ(RandomUpTo(0), 0);
  EXPECT_EQ(RandomUpTo(-5), 0);
  // With INT_MAX the number of possible results, n + 1, no longer fits an int; an overflow there
  // could show up as a negative result.
  for (int v : draw(5, INT_MAX, 1000)) ASSERT_GE(v, 0);
}

TEST(PlatformHeadless, DrawStateClampsAndLasts) {
  StartHeadless();
  // Values are clamped to 0..255, not cut to a byte: 265 would otherwise become 9, and -5 would
  // become 251.
  struct Case {
    int in, out;
  } cases[] = {{256, 255}, {265, 255}, {-5, 0}, {0, 0}, {128, 128}, {255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    SetDrawTint(c.in, 10, c.in);
    SetBlendMode(1, c.in);
    auto d = platform::CurrentDrawState();
    EXPECT_EQ(d.tintR, c.out);
    EXPECT_EQ(d.tintG, 10);
    EXPECT_EQ(d.tintB, c.out);
    EXPECT_EQ(d.blendMode, 1);
    EXPECT_EQ(d.blendValue, c.out);
  }
  // Set once and read after a present and a new clear: neither may reset the blend state.
  SetBlendMode(2, 40);
  ClearDrawTarget();
  PresentBackBuffer();
  ClearDrawTarget();
  EXPECT_EQ(platform::CurrentDrawState().blendMode, 2);
  EXPECT_EQ(platform::CurrentDrawState().blendValue, 40);
  // The log keeps the values as the game passed them.
  EXPECT_EQ(IntArg(CallsOf("SetDrawTint").at(0), "r"), 256);
  // Red is the high byte: 243 is F3, 300 clamps to FF and -1 clamps to 00.
  EXPECT_EQ(MakeScreenColour(243, 300, -1), 0xF3FF00u);
}

TEST(PlatformHeadless, LogsArgumentsUnderTheirNamesWithinThePassWindow) {
  platform::HeadlessConfig config;
  // Both ends of the window are included: of four rectangles, those of passes 2 and 3 are logged.
  config.logFirstPass = 2;
  config.logLastPass = 3;
  StartHeadless(config);
  for (int pass = 1; pass <= 4; ++pass) {
    ClearDrawTarget();
    DrawRectangle(pass, 2, 3, 4, 0xFFFFFF, 1);
    PresentBackBuffer();
  }
  auto rects = CallsOf("DrawRectangle");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].pass, 2);
  EXPECT_EQ(IntArg(rects[0], "x1"), 2);
  EXPECT_EQ(IntArg(rects[1], "y2"), 4);
  EXPECT_EQ(IntArg(rects[1], "colour"), 0xFFFFFF);
  EXPECT_EQ(IntArg(rects[1], "filled"), 1);
  // LibraryStart runs in pass 0, before the window opens.
  EXPECT_TRUE(CallsOf("LibraryStart").empty());
}

TEST(PlatformHeadless, TextIsLoggedAsUtf8) {
  StartHeadless();
  // "操作" in Shift-JIS, then the fps readout.
  DrawTextAt(10, 20, "\x91\x80\x8d\xec: Z", 0xFFFFFF, 0);
  DrawTextFormatted(565, 460, 0xFFFFFF, "%.1f fps", 58.8235);
  EXPECT_EQ(TextArg(CallsOf("DrawTextAt").at(0), "text"), "\xe6\x93\x8d\xe4\xbd\x9c: Z");
  auto f = CallsOf("DrawTextFormatted").at(0);
  // The log keeps the finished text, with 58.8235 rounded to 58.8, beside the format it came from.
  EXPECT_EQ(TextArg(f, "text"), "58.8 fps");
  EXPECT_EQ(TextArg(f, "format"), "%.1f fps");
  EXPECT_EQ(IntArg(f, "x"), 565);
  // A lone lead byte at the end is not read past.
  DrawTextAt(0, 0, "A\x82", 0, 0);
  // In Shift-JIS 0x82 begins a two-byte character, but the string's terminator follows it, so the
  // log shows a question mark in its place.
  EXPECT_EQ(TextArg(CallsOf("DrawTextAt").at(1), "text"), "A?");
}

TEST(PlatformHeadless, UseHeadlessResetsEverything) {
  StartHeadless();
  SetDrawTint(1, 2, 3);
  ClearDrawTarget();
  PresentBackBuffer();
  // Shutting down first leaves as much as possible to reset: a changed tint, a counted pass, a
  // filled log and a library that answers -1.
  LibraryShutdown();
  StartHeadless();
  EXPECT_EQ(platform::CurrentPass(), 0);
  EXPECT_EQ(platform::PresentedPasses(), 0);
  EXPECT_EQ(platform::CurrentDrawState().tintR, 255);
  EXPECT_EQ(platform::CallLog().size(), 1u);  // LibraryStart
  EXPECT_EQ(ProcessMessage(), 0);
}

}  // namespace
