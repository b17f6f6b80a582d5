// The generated game data: every image, sound and tune the game reads is there, in
// its format and size, decodes through the platform, and the tiling backgrounds wrap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/decoders.h"
#include "player/player.h"
#include "shell/assets.h"
#include "support/call_log.h"
#include "support/files.h"
#include "support/game_test.h"

namespace {

// Selects both the signature bytes the test expects and the decoder it uses for a tiling image.
enum class Type { Png, Jpeg };

// One row of the image table. The file name is relative to the game directory and must match,
// character for character, the path the game's loader asks for, since the test compares the two as
// strings.
struct ImageFile {
  const char* file;
  Type type;
  int width, height;
  bool tiles;  // scrolls vertically: its first row continues its last
};

// The handle tables in loading order, then the ship's own nine images.
const ImageFile expectedImages[] = {
    {"img/logo.png", Type::Png, 320, 100, false},
    {"img/gameStartImage1.png", Type::Png, 200, 40, false},
    {"img/manualImage1.png", Type::Png, 200, 40, false},
    {"img/exitImage1.png", Type::Png, 200, 40, false},
    {"img/warning.png", Type::Png, 360, 80, false},
    {"img/title.png", Type::Png, 460, 160, false},
    {"img/title2.png", Type::Png, 140, 480, false},
    {"img/kumo.jpg", Type::Jpeg, 480, 1280, true},
    {"img/background0.png", Type::Png, 360, 480, true},
    {"img/background3.png", Type::Png, 360, 480, true},
    {"img/block.png", Type::Png, 140, 480, false},
    {"img/bonji1[1].jpg", Type::Jpeg, 480, 480, false},
    {"img/blockUpper.png", Type::Png, 360, 12, false},
    {"img/blockUnder.png", Type::Png, 360, 9, false},
    {"img/stage1.png", Type::Png, 120, 48, false},
    {"img/stage2.png", Type::Png, 120, 48, false},
    {"img/stage3.png", Type::Png, 120, 48, false},
    {"img/clear.png", Type::Png, 120, 48, false},
    {"img/s00195[1].jpg", Type::Jpeg, 640, 480, false},
    {"img/titleBackground3.jpg", Type::Jpeg, 640, 480, false},
    {"img/nextStage.png", Type::Png, 320, 40, false},
    {"img/s00176[1].jpg", Type::Jpeg, 640, 480, false},
    {"img/enemy/enemyShot0_0.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot0_1.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot0_2.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot1_0.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot1_1.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot1_2.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot2_0.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot2_1.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot2_2.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot3_0.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot3_1.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot3_2.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot4_0.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot4_1.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot4_2.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot5_0.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot5_1.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot5_2.png", Type::Png, 16, 16, false},
    {"img/enemy/enemyShot6_0.png", Type::Png, 20, 20, false},
    {"img/enemy/enemyShot7_0.png", Type::Png, 20, 20, false},
    {"img/enemy/enemyShot8_0.png", Type::Png, 20, 20, false},
    {"img/enemy/enemyShot9_0.png", Type::Png, 20, 20, false},
    {"img/enemy/enemyShot10_0.png", Type::Png, 12, 20, false},
    {"img/enemy/enemyShot11_0.png", Type::Png, 12, 20, false},
    {"img/enemy/enemyShot12_0.png", Type::Png, 12, 20, false},
    {"img/enemy/enemyShot13_0.png", Type::Png, 12, 20, false},
    {"img/enemy/enemy0_0.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy0_1.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy1_0.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy1_1.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy2_0.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy2_1.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy3_0.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy3_1.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy4_0.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy4_1.png", Type::Png, 32, 32, false},
    {"img/enemy/enemy5_0.png", Type::Png, 96, 96, false},
    {"img/enemy/enemy5_1.png", Type::Png, 96, 96, false},
    {"img/enemy/enemy6_0.png", Type::Png, 96, 96, false},
    {"img/enemy/enemy6_1.png", Type::Png, 96, 96, false},
    {"img/enemy/enemy7_0.png", Type::Png, 128, 128, false},
    {"img/enemy/enemy7_1.png", Type::Png, 128, 128, false},
    {"img/enemy/enemy8_0.png", Type::Png, 128, 128, false},
    {"img/enemy/enemy8_1.png", Type::Png, 128, 128, false},
    {"img/enemy/enemy9_0.png", Type::Png, 128, 128, false},
    {"img/enemy/enemy9_1.png", Type::Png, 128, 128, false},
    {"img/blue0.png", Type::Png, 32, 32, false},
    {"img/blue1.png", Type::Png, 32, 32, false},
    {"img/blue2.png", Type::Png, 32, 32, false},
    {"img/blue3.png", Type::Png, 32, 32, false},
    {"img/green0.png", Type::Png, 32, 32, false},
    {"img/green1.png", Type::Png, 32, 32, false},
    {"img/green2.png", Type::Png, 32, 32, false},
    {"img/green3.png", Type::Png, 32, 32, false},
    {"img/pink0.png", Type::Png, 32, 32, false},
    {"img/pink1.png", Type::Png, 32, 32, false},
    {"img/pink2.png", Type::Png, 32, 32, false},
    {"img/pink3.png", Type::Png, 32, 32, false},
    {"img/red0.png", Type::Png, 32, 32, false},
    {"img/red1.png", Type::Png, 32, 32, false},
    {"img/red2.png", Type::Png, 32, 32, false},
    {"img/red3.png", Type::Png, 32, 32, false},
    {"img/purple0.png", Type::Png, 32, 32, false},
    {"img/purple1.png", Type::Png, 32, 32, false},
    {"img/purple2.png", Type::Png, 32, 32, false},
    {"img/purple3.png", Type::Png, 32, 32, false},
    {"img/orange0.png", Type::Png, 32, 32, false},
    {"img/orange1.png", Type::Png, 32, 32, false},
    {"img/orange2.png", Type::Png, 32, 32, false},
    {"img/orange3.png", Type::Png, 32, 32, false},
    {"img/player/bomb.png", Type::Png, 24, 24, false},
    {"img/player/bomb2.png", Type::Png, 24, 24, false},
    {"img/enemy/explo0.png", Type::Png, 64, 64, false},
    {"img/enemy/explo1.png", Type::Png, 64, 64, false},
    {"img/enemy/explo2.png", Type::Png, 64, 64, false},
    {"img/enemy/explo3.png", Type::Png, 64, 64, false},
    {"img/enemy/explo4.png", Type::Png, 64, 64, false},
    {"img/enemy/explo5.png", Type::Png, 64, 64, false},
    {"img/thunder0.png", Type::Png, 360, 480, false},
    {"img/thunder1.png", Type::Png, 360, 480, false},
    {"img/thunder2.png", Type::Png, 360, 480, false},
    {"img/thunder3.png", Type::Png, 360, 480, false},
    {"img/thunder4.png", Type::Png, 360, 480, false},
    {"img/thunder5.png", Type::Png, 360, 480, false},
    {"img/thunder6.png", Type::Png, 360, 480, false},
    {"img/enemy/smallExplo0.png", Type::Png, 48, 48, false},
    {"img/enemy/smallExplo1.png", Type::Png, 48, 48, false},
    {"img/enemy/smallExplo2.png", Type::Png, 48, 48, false},
    {"img/enemy/smallExplo3.png", Type::Png, 48, 48, false},
    {"img/enemy/smallExplo4.png", Type::Png, 48, 48, false},
    {"img/enemy/smallExplo5.png", Type::Png, 48, 48, false},
    {"img/enemy/bigExplo0.png", Type::Png, 128, 128, false},
    {"img/enemy/bigExplo1.png", Type::Png, 128, 128, false},
    {"img/enemy/bigExplo2.png", Type::Png, 128, 128, false},
    {"img/enemy/bigExplo3.png", Type::Png, 128, 128, false},
    {"img/enemy/bigExplo4.png", Type::Png, 128, 128, false},
    {"img/enemy/bigExplo5.png", Type::Png, 128, 128, false},
    {"img/enemy/bigExplo6.png", Type::Png, 128, 128, false},
    {"img/enemy/bigExplo7.png", Type::Png, 128, 128, false},
    {"img/enemy/bigExplo8.png", Type::Png, 128, 128, false},
    {"img/stage1Logo.png", Type::Png, 120, 40, false},
    {"img/stage2Logo.png", Type::Png, 120, 40, false},
    {"img/stage3Logo.png", Type::Png, 120, 40, false},
    {"img/bombLogo.png", Type::Png, 120, 30, false},
    {"img/nextMenu.png", Type::Png, 320, 40, false},
    {"img/s001[1].jpg", Type::Jpeg, 640, 480, false},
    {"img/gameOver.png", Type::Png, 280, 80, false},
    {"img/allClear.png", Type::Png, 500, 120, false},
    {"img/saikai.png", Type::Png, 220, 40, false},
    {"img/modoru.png", Type::Png, 220, 40, false},
    {"img/black.png", Type::Png, 640, 480, false},
    {"img/itizi.png", Type::Png, 220, 40, false},
    {"img/player/player0.png", Type::Png, 48, 48, false},
    {"img/player/player1.png", Type::Png, 48, 48, false},
    {"img/player/shot0.png", Type::Png, 12, 24, false},
    {"img/player/shot1.png", Type::Png, 10, 20, false},
    {"img/player/powerR.png", Type::Png, 18, 30, false},
    {"img/player/powerY.png", Type::Png, 18, 30, false},
    {"img/player/powerG.png", Type::Png, 18, 30, false},
    {"img/player/powerB.png", Type::Png, 18, 30, false},
    {"img/player/hpLogo.png", Type::Png, 120, 30, false},
};

// Names are relative to the game directory, as in the image table. The count is pinned in the
// test, so adding or removing a sound means changing the number there too.
const char* const expectedSounds[] = {
    "sound/bom36.wav",   "sound/bom.wav",      "sound/bom13.wav",  "sound/swing38.wav",
    "sound/alarm01.wav", "sound/cursor02.wav", "sound/pi77.wav",   "sound/shoot10.wav",
    "sound/don19.wav",   "sound/don20.wav",    "sound/shoot2.wav",
};

// What a tune must show once parsed. The file stores microseconds per beat rather than bpm, so the
// test converts and compares with a tolerance of half a beat per minute.
struct MusicFile {
  const char* file;
  int bpm;
  double minSeconds;  // before it loops
};

const MusicFile expectedMusic[] = {
    {"corona.mid", 150, 60},   {"fortress.mid", 140, 60}, {"urfyla.mid", 174, 60},
    {"ecloud_s.mid", 162, 60}, {"orange_n.mid", 120, 20}, {"sotetsu.mid", 66, 20},
};

std::string PathOf(const std::string& file) { return std::string(SORVANNE_GAME_DIR) + "/" + file; }

// Mean difference per channel between two rows of an RGBA picture, 0..255.
double RowDifference(const platform::Pixels& p, int a, int b) {
  // Sums the red, green and blue differences and leaves out alpha, the fourth byte of each pixel.
  double sum = 0;
  for (int x = 0; x < p.width; ++x)
    for (int ch = 0; ch < 3; ++ch)
      sum += std::abs(int(p.rgba[(std::size_t(a) * p.width + x) * 4 + ch]) -
                      int(p.rgba[(std::size_t(b) * p.width + x) * 4 + ch]));
  // A row has width * 3 compared values: at width 480 that is 1440, so a sum of 2880 is a mean
  // difference of 2.
  return sum / (p.width * 3.0);
}

// What a Standard MIDI File says about itself.
struct MidiFacts {
  // Set last, after the whole file has been walked. When it is false the other fields may be half
  // filled, so test it before reading them.
  bool parsed = false;
  int format = -1, tracks = 0, division = 0;
  std::vector<std::uint32_t> tempos;  // microseconds per beat
  // The highest tick any track reaches, not a sum: the tracks of a format 1 file play at the same
  // time.
  long lastTick = 0;
  int drumNotes = 0, otherNotes = 0;
};

// Walks the header and then each track chunk event by event, collecting tempos, length and note
// counts. A bad signature, a chunk that runs past the file or a track without an end marker
// returns early with parsed still false.
MidiFacts ParseMidi(const std::vector<std::uint8_t>& d) {
  MidiFacts f;
  // Reads n bytes as a big-endian number, the byte order of MIDI files: 01 E0 gives 480.
  auto be = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | d[at + i];
    return v;
  };
  // The fixed header takes 14 bytes: a 4-byte name, a 4-byte length and three 2-byte fields. The
  // size test comes first so that the reads below stay inside the data.
  if (d.size() < 14 || std::string(d.begin(), d.begin() + 4) != "MThd") return f;
  f.format = int(be(8, 2));
  int declared = int(be(10, 2));
  f.division = int(be(12, 2));
  // The first track starts after the header's own stated length, normally 8 + 6 = 14, so a longer
  // header would be stepped over as well.
  std::size_t at = 8 + be(4, 4);
  while (at + 8 <= d.size()) {
    std::uint32_t length = be(at + 4, 4);
    // The name and the length are checked before any event is read. A chunk of another kind ends
    // the parse as a failure rather than being skipped.
    if (std::string(d.begin() + at, d.begin() + at + 4) != "MTrk" || at + 8 + length > d.size())
      return f;
    std::size_t p = at + 8, end = p + length;
    // Delta times are relative to the previous event of the same track, so each track counts from
    // 0.
    long tick = 0;
    // Kept across events because a channel message may leave out a status byte equal to the one
    // before it.
    int status = 0;
    bool ended = false;
    // Reads a variable-length number: seven bits per byte, high part first, with the top bit set
    // on every byte but the last. 81 48 gives 1 * 128 + 72 = 200. It also stops at the end of the
    // track, returning what it has gathered.
    auto varLen = [&] {
      std::uint32_t v = 0;
      while (p < end) {
        std::uint8_t b = d[p++];
        v = v << 7 | (b & 0x7F);
        if (!(b & 0x80)) break;
      }
      return v;
    };
    while (p < end && !ended) {
      tick += long(varLen());
      // A delta time with no event after it means the track is cut short.
      if (p >= end) return f;
      // A byte below 0x80 is already data, so the last status applies again: after 90 3C 64, the
      // bytes 00 3E 64 are a delta of 0 and a second note on the same channel.
      if (d[p] & 0x80) status = d[p++];
      // Meta events carry a type, a length and a payload. Tempo (0x51) and end of track (0x2F)
      // matter here; the payload of every type is stepped over by its length.
      if (status == 0xFF) {
        int type = d[p++];
        std::uint32_t n = varLen();
        // A tempo is three bytes of microseconds per beat: 06 1A 80 is 400000, which is 150 bpm.
        if (type == 0x51 && n == 3) f.tempos.push_back(be(p, 3));
        if (type == 0x2F) ended = true;
        p += n;
      } else if (status == 0xF0 || status == 0xF7) {
        // System exclusive data has a length of its own and is skipped whole, or its bytes would
        // be taken for events.
        p += varLen();
      } else {
        int kind = status & 0xF0, channel = status & 0x0F;
        // Program change and channel pressure have one data byte, the other channel messages two.
        // A wrong count here would put every later event of the track out of step.
        int bytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        // A note-on with velocity 0 is a note-off by convention, so it is not counted. Channels
        // are stored from 0, which makes 9 the drum channel that musicians call 10.
        if (kind == 0x90 && p + 1 < end && d[p + 1] > 0)
          (channel == 9 ? f.drumNotes : f.otherNotes)++;
        p += bytes;
      }
    }
    // Running out of bytes is not enough: the track must have closed with its end marker.
    if (!ended) return f;
    f.lastTick = std::max(f.lastTick, tick);
    ++f.tracks;
    // Moves on by the chunk's stated length, not by p, so bytes left after the end marker do not
    // shift the next chunk.
    at = end;
  }
  // Catches a file with fewer or more tracks than its header declares, even if each track present
  // is whole.
  f.parsed = f.tracks == declared;
  return f;
}

using Assets = GameTest;

// Checks the files against the tables first, then the game's loaders against the same tables. An
// ASSERT that fails ends the whole test, leaving later files unchecked, while an EXPECT reports
// and goes on; SCOPED_TRACE puts the file's name into either message.
TEST_F(Assets, EveryFileTheGameReadsIsThereAndRight) {
  int png = 0, jpeg = 0;
  // The conditional picks one of the two counters and the increment applies to it.
  for (const auto& im : expectedImages) (im.type == Type::Png ? png : jpeg)++;
  // These totals guard the tables themselves: a row dropped by accident would otherwise just mean
  // one file fewer to check.
  EXPECT_EQ(png, 137);
  EXPECT_EQ(jpeg, 6);
  EXPECT_EQ(std::size(expectedSounds), 11u);
  EXPECT_EQ(std::size(expectedMusic), 6u);

  StartHeadless();
  for (const auto& im : expectedImages) {
    SCOPED_TRACE(im.file);
    std::string path = PathOf(im.file);
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    // Fatal because the signature check below indexes the first bytes directly.
    ASSERT_GE(bytes.size(), 8u) << "missing or empty";
    if (im.type == Type::Png)
      EXPECT_TRUE(bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G');
    else
      EXPECT_TRUE(bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF);
    // Loads the file again through the call the game uses, so the size compared is the one the
    // platform reports for the handle.
    int handle = LoadImageFile(path.c_str());
    ASSERT_NE(handle, -1);
    int w = 0, h = 0;
    QueryImageSize(handle, &w, &h);
    EXPECT_EQ(w, im.width);
    EXPECT_EQ(h, im.height);
    // A handle yields only a size here, so a tiling image is decoded once more to get at its
    // pixels.
    if (im.tiles) {
      platform::Pixels pixels;
      std::string error;
      bool ok = im.type == Type::Png
                    ? platform::DecodePng(bytes.data(), bytes.size(), pixels, error)
                    : platform::DecodeJpeg(bytes.data(), bytes.size(), pixels, error);
      ASSERT_TRUE(ok) << error;
      // The seam may differ little more than neighbouring rows do on average.
      double seam = RowDifference(pixels, 0, pixels.height - 1), neighbours = 0;
      for (int y = 0; y + 1 < pixels.height; ++y) neighbours += RowDifference(pixels, y, y + 1);
      neighbours /= pixels.height - 1;
      // The limit scales with how busy the picture is: neighbours averaging 2 allow a seam of 10.
      // The added 4 leaves room in a nearly flat picture, where the average is close to 0.
      EXPECT_LE(seam, 3 * neighbours + 4.0) << "seam " << seam << ", neighbours " << neighbours;
    }
  }

  for (const char* file : expectedSounds) {
    SCOPED_TRACE(file);
    std::vector<std::uint8_t> bytes = ReadBytes(PathOf(file));
    platform::Wave wave;
    std::string error;
    ASSERT_TRUE(platform::DecodeWav(bytes.data(), bytes.size(), wave, error)) << error;
    EXPECT_EQ(wave.rate, 44100);
    EXPECT_EQ(wave.bits, 16);
    // Samples are held as bytes, two to a 16-bit value: 2 * 44100 / 50 is 1764 bytes, or 882
    // values, 20 ms of one channel.
    ASSERT_GE(wave.samples.size(), 2u * 44100 / 50) << "shorter than 20 ms";
    int peak = 0;
    // Joins each pair low byte first. The cast to 16 bits restores the sign, and widening to int
    // before abs lets -32768 become 32768 without overflow.
    for (std::size_t i = 0; i + 1 < wave.samples.size(); i += 2)
      peak = std::max(peak,
                      std::abs(int(std::int16_t(wave.samples[i] | wave.samples[i + 1] << 8))));
    // Full scale is 32768, and 1 dB below it is 32768 * 10^(-1/20), about 29204.
    EXPECT_LE(peak, 29204) << "louder than -1 dBFS";
    EXPECT_GT(peak, 0) << "silent";
  }

  for (const auto& m : expectedMusic) {
    SCOPED_TRACE(m.file);
    MidiFacts f = ParseMidi(ReadBytes(PathOf(m.file)));
    ASSERT_TRUE(f.parsed);
    EXPECT_EQ(f.format, 1);
    // Exactly one tempo is required because the length below is worked out with a single value; a
    // tempo change would make that sum wrong.
    ASSERT_EQ(f.tempos.size(), 1u);
    EXPECT_NEAR(60e6 / f.tempos[0], m.bpm, 0.5);
    // Ticks over division gives beats, and beats times microseconds per beat gives the length:
    // 76800 ticks at 480 per beat are 160 beats, which at 400000 microseconds each last 64
    // seconds.
    double seconds = double(f.lastTick) / f.division * f.tempos[0] / 1e6;
    EXPECT_GE(seconds, m.minSeconds);
    EXPECT_GT(f.drumNotes, 0) << "no drums on channel 10";
    EXPECT_GT(f.otherNotes, 0);
  }

  // The game's own loaders ask for nothing that is not here.
  std::set<std::string> known;
  // Music is left out of the set because the two operations checked below load images and sounds.
  for (const auto& im : expectedImages) known.insert(im.file);
  for (const char* s : expectedSounds) known.insert(s);
  // The loaders ask for relative paths such as img/logo.png, so the game directory has to be the
  // working directory before they run.
  ASSERT_EQ(chdir(SORVANNE_GAME_DIR), 0);
  // The image loop above called LoadImageFile too, with PathOf's prefixed paths that are not in
  // the set. Those entries must go before the game's own calls are recorded.
  platform::ClearCallLog();
  LoadAssets();
  // Made so that the ship's own image loads enter the log beside those of LoadAssets.
  Player ship(300.0, 400.0);
  for (const char* op : {"LoadImageFile", "LoadSoundFile"})
    for (const auto& call : CallsOf(op)) {
      SCOPED_TRACE(TextArg(call, "path"));
      // The comparison runs one way: each requested path must be listed, but a listed file that is
      // never requested does not fail here.
      EXPECT_TRUE(known.count(TextArg(call, "path")));
      EXPECT_NE(call.result, -1);
    }
}

}  // namespace
