// Placeholder until the platform layer lands: every call does nothing.
#include <cstdarg>

#include "platform/platform.h"
#include "platform/platform_control.h"

// Answers platform calls with fixed results and opens no window, file or device. Start-up and
// message polling return -1, so a caller that heeds either never enters its frame loop; loads fail
// too, while drawing and playback return 0. No call changes what a later one returns, so they work
// in any order.
int SetWindowCaption(const char*) { return 0; }
int LibraryStart() { return -1; }
int LibraryShutdown() { return 0; }
int ProcessMessage() { return -1; }
// Time stands still here: a loop that waits for the difference of two readings to grow would not
// end.
int ReadMillisecondClock(int) { return 0; }
int RandomUpTo(int) { return 0; }
// The caller's buffer must have room for 256 bytes; all are cleared, so no key reads as held.
int ReadKeyboardSnapshot(std::uint8_t* buffer) {
  for (int i = 0; i < 256; ++i) buffer[i] = 0;
  return 0;
}
// Packs red highest and blue lowest: 255, 128, 0 gives 0xFF8000. Channels are not clamped, so one
// above 255 spills into its neighbour.
std::uint32_t MakeScreenColour(int r, int g, int b) {
  return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}
int SelectDrawTarget(int) { return 0; }
int ClearDrawTarget() { return 0; }
int PresentBackBuffer() { return 0; }
int LoadImageFile(const char*) { return -1; }
int DeleteAllImages(int) { return 0; }
// Width and height stay unwritten, so they mean nothing after the -1.
int QueryImageSize(int, int*, int*) { return -1; }
int DrawImageAt(int, int, int, int) { return 0; }
int DrawImageRotated(int, int, double, double, int, int, int) { return 0; }
int DrawImageRegion(int, int, int, int, int, int, int, int) { return 0; }
int DrawRectangle(int, int, int, int, std::uint32_t, int) { return 0; }
int DrawTextAt(int, int, const char*, std::uint32_t, int) { return 0; }
int DrawTextFormatted(int, int, std::uint32_t, const char*, ...) { return 0; }
int SetBlendMode(int, int) { return 0; }
int SetDrawTint(int, int, int) { return 0; }
int LoadSoundFile(const char*, int, int) { return -1; }
int StartSound(int, int, int) { return 0; }
int HaltSound(int) { return 0; }
int IsSoundPlaying(int) { return 0; }
int StartMusicFile(const char*, int) { return 0; }
int HaltMusic() { return 0; }

namespace platform {
// Static because CallLog returns a reference to it, which must outlive the call.
static std::vector<CallRecord> emptyLog;
// The configuration is dropped: its callbacks are not run, and IsHeadless stays false afterwards.
void UseHeadless(const HeadlessConfig&) {}
bool IsHeadless() { return false; }
int CurrentPass() { return 0; }
int PresentedPasses() { return 0; }
const std::vector<CallRecord>& CallLog() { return emptyLog; }
void ClearCallLog() {}
int LiveImageCount() { return 0; }
int LiveSoundCount() { return 0; }
std::string ImageFile(int) { return ""; }
std::string SoundFile(int) { return ""; }
// Every field is zero, the tints included, where a fresh State holds 255.
DrawState CurrentDrawState() { return {}; }
// The decoders fail with a reason in the string and leave the output object as it was.
bool DecodePng(const std::uint8_t*, std::size_t, Pixels&, std::string& e) { e = "none"; return false; }
bool DecodeJpeg(const std::uint8_t*, std::size_t, Pixels&, std::string& e) { e = "none"; return false; }
bool DecodeWav(const std::uint8_t*, std::size_t, Wave&, std::string& e) { e = "none"; return false; }
}  // namespace platform
