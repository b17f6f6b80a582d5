// State shared by the platform's own files. Only src/platform/ includes this.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/decoders.h"
#include "platform/platform_control.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct Mix_Chunk;
struct _TTF_Font;

namespace platform::detail {

// Small PCG32: the same numbers on every machine and library version.
struct Rng {
  std::uint64_t state = 0, inc = 1;
  void Seed(std::uint64_t seed);
  std::uint32_t Next();
  std::uint32_t UpTo(std::uint32_t n);  // uniform on 0..n
};

struct Image {
  std::string file;
  std::shared_ptr<const Pixels> pixels;  // never null; shared with the decoded files
  // Textures for the renderer they were made on: pure black keyed out with
  // the file's alpha kept, and (made on first need) alpha forced opaque.
  SDL_Renderer* owner = nullptr;
  SDL_Texture* opaque = nullptr;
  SDL_Texture* keyed = nullptr;
  bool opaqueFailed = false;  // the opaque texture could not be made: not tried again
};

struct SoundCopy {
  bool playing = false;
  std::uint32_t startMs = 0;
};

struct Sound {
  std::string file;
  std::int64_t frames = 0;  // sample frames of the wave
  int rate = 1;
  Mix_Chunk* chunk = nullptr;
  int firstChannel = -1;
  std::vector<SoundCopy> copies;
  int next = 0;
};

struct State {
  bool headless = false;
  HeadlessConfig config;
  bool started = false;
  bool down = false;    // shut down, or the start failed: every call does nothing
  bool closed = false;  // the window was closed
  std::string caption = "Sorvanne";
  int pass = 0;
  int presented = 0;
  std::uint32_t clock = 0;  // headless virtual clock
  Rng rng;
  std::vector<CallRecord> log;
  DrawState draw{0, 255, 255, 255, 255};

  std::vector<Image> images;
  // Every image file decoded so far, by path, with what tells its bytes
  // unchanged: reloading such a file decodes nothing. The bytes themselves
  // are not kept.
  struct DecodedFile {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::shared_ptr<const Pixels> pixels;
  };
  std::map<std::string, DecodedFile> decodedFiles;
  int firstImageHandle = 1;  // handles of deleted images are never handed out again
  std::vector<Sound> sounds;
  int channelsUsed = 0;

  // Drawing backend: the window's renderer, or the headless screenshot surface.
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* shotSurface = nullptr;
  bool rendering = false;  // draw calls of this pass reach the renderer
  std::string shotFile;    // headless: the PNG this pass is written to
  int shotsFailed = 0;
  _TTF_Font* font = nullptr;
  bool fontTried = false;
  bool sdlVideo = false;
  bool mixerOpen = false;
};

// Reached on every draw, so a plain global rather than a function-local static.
extern State state;
inline State& S() { return state; }

// True when a call must do nothing.
inline bool Dead() { return S().down; }

// Call log: true when calls of this pass are recorded.
inline bool Logging() {
  const State& s = S();
  if (!s.headless || !s.config.logCalls) return false;
  if (s.config.logFirstPass > 0 && s.pass < s.config.logFirstPass) return false;
  if (s.config.logLastPass > 0 && s.pass > s.config.logLastPass) return false;
  return true;
}
CallArg I(const char* name, long long v);
CallArg D(const char* name, double v);
CallArg T(const char* name, std::string v);
void Log(const char* op, int result, std::initializer_list<CallArg> args);
void Log(const char* op, int result, std::vector<CallArg>&& args);
// The one error line on stderr: `sorvanne: WHAT "FILE": REASON`, without the
// file or the reason when it is null. Allocates nothing.
void Report(const char* what, const char* file, const char* reason);
// Shift-JIS (code page 932) to UTF-8; undecodable bytes become '?'.
std::string Cp932ToUtf8(const char* text);

// Handles: the image of a live handle, or null.
inline Image* FindImage(int handle) {
  State& s = S();
  if (s.down) return nullptr;
  long long index = static_cast<long long>(handle) - s.firstImageHandle;
  if (index < 0 || index >= static_cast<long long>(s.images.size())) return nullptr;
  return &s.images[static_cast<std::size_t>(index)];
}
Sound* FindSound(int handle);
std::uint32_t SoundClockMs();

// Rendering backend (render.cpp): all no-ops unless S().rendering.
// Makes an image's textures now when a window is open (later, on first draw,
// otherwise); false when there was not the memory for them.
bool PrepareTextures(Image& image);
void FreeImageTextures(Image& image);
void FreeAllTextures();
void RenderClear();
void RenderImage(Image& image, double x, double y, int srcX, int srcY, int srcW, int srcH,
                 double dstW, double dstH, double angleRadians, bool mirror, bool transparent);
void RenderRectangle(int x1, int y1, int x2, int y2, std::uint32_t colour, bool filled);
void RenderText(int x, int y, const char* text, std::uint32_t colour);
void FreeTextCache();

// The font (font.cpp). OpenFont opens it once; false with one line on stderr
// when no font can be had. The texture is white glyphs, or null.
bool OpenFont();
void CloseFont();
SDL_Texture* RenderTextTexture(SDL_Renderer* renderer, const char* text, int& width, int& height);

// Releases every resource the platform holds, in either mode (headless.cpp).
void ReleaseEverything();

// Headless screenshots (screenshot.cpp).
bool BeginScreenshot(const std::string& file);
void FinishScreenshot();
void DestroyScreenshotRenderer();
bool WritePng(const std::string& file, int width, int height, const std::uint8_t* rgb);

// Real window (window.cpp), sound and music backends.
int OpenWindow();
void CloseWindow();
// Gives a full-screen window the display's bounds when nothing else (no window
// manager) has within a short wait; a no-op where full screen is honoured.
void CoverDisplay(SDL_Window* window);
int PumpWindowEvents();
void PresentWindow();
void SetWindowTitle(const char* text);
void CloseSounds();
void CloseMusic();
// Once a pass in the window: a tune the player could not play is reported
// and silent from then on; the synthesizer's log tells what it left out.
void PollMusic();
void OpenAudio();

// Music and sound effects play at this share of the loudness SDL_mixer gave
// them, keeping their balance: at full, a busy stage summed to twice full
// scale and clipped (the stage tunes clipped by themselves). Whole runs of
// stage 1 peaked at 84% of full scale at 0.35; this leaves room for luckier
// explosions.
constexpr double MixHeadroom = 0.32;

// The music player of the window (music_player.cpp). Every call returns at
// once, whatever the synthesizer does.
using TuneBytes = std::vector<std::uint8_t>;
// Starts the player's worker on the open mixer; without one, music is silent.
void OpenMusicPlayer();
// Plays checked bytes from their start, looping; `file` names them in a report.
void PlayerStart(std::shared_ptr<const TuneBytes> tune, const char* file);
void PlayerHalt();
// Why the tune asked for cannot play, once, with its name in `file`; or null.
const char* PlayerTrouble(const char*& file);
// Stops the player, waiting for its worker half a second at most.
void ClosePlayer();

}  // namespace platform::detail
