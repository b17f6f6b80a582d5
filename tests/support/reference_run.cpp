/*
 * Replays scripted runs of the game headless and boils each down to digests and readable facts, so
 * that a changed run can be told from a stored one. Record parses a run's options and drives
 * RunLoop, whose hook hands each pass to a Recorder; Finish then gives up the Reference. ToText
 * and Parse carry a Reference to text and back. Compare finds the first difference and replays the
 * run through SimOutput to show what the game holds there. The runs go through the game's globals,
 * the process-wide call log and the working folder, so they cannot overlap.
 */
#include "support/reference_run.h"

#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/platform_control.h"
#include "shell/shell.h"
#include "sim_fields.h"
#include "support/call_log.h"
#include "support/game_reset.h"

namespace reference {

namespace {

// Serves twice: the length of a full span of digests, and the longest gap between the first two
// sightings of a fact that may still become a pace (see AddFact).
constexpr int SpanPasses = 64;
// Each pass's own digest: enough to name the first pass that differs, with a
// chance of 1 in 4096 of naming a later one.
constexpr int PassDigits = 3;
// Three hex digits are 12 bits, so the mask is 4095 and a masked digest fits the 16 bits it is
// stored in. More than four digits would not.
constexpr std::uint64_t PassMask = (1u << (4 * PassDigits)) - 1;

// The digests of a pass. The first five make up the pass's own digest; the
// last three split the calls by kind, so a message can say which kind moved.
enum Channel { State, Ship, Enemies, Bullets, Calls, Draws, DrawState, Sounds, ChannelCount };
// Counts the channels from State to Calls, five of them, so it rests on the order of the enum: a
// channel put before Calls joins the pass's own digest, and one put after it does not.
constexpr int PassChannels = Calls + 1;
constexpr const char* channelNames[ChannelCount] = {"state", "ship",  "enemies",    "bullets",
                                                    "calls", "draws", "draw-state", "sounds"};

// A sound by its file's name ("shoot2" for sound/shoot2.wav), or its handle.
std::string SoundName(const platform::CallRecord& c) {
  // Without a file name the handle has to do, as in "#12".
  const platform::CallArg* a = FindArg(c, "file");
  if (!a || a->s.empty()) return "#" + std::to_string(IntArg(c, "handle"));
  // With no slash, rfind gives npos and the added 1 wraps round to 0, so the whole name is kept.
  std::string name = a->s.substr(a->s.rfind('/') + 1);
  // The test for more than four characters keeps a file called just ".wav" from ending up with an
  // empty name.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
    name.resize(name.size() - 4);
  return name;
}
// A result of 0 is left out to keep the facts short; 5 is told as " = 5".
std::string Result(const platform::CallRecord& c) {
  return c.result == 0 ? "" : " = " + std::to_string(c.result);
}

// Mode 1 with restart 1 goes unsaid, so "start shoot2" means exactly that pair; with mode 3 it
// reads "start shoot2 3,1".
std::string TellStartSound(const platform::CallRecord& c) {
  const long long mode = IntArg(c, "mode"), restart = IntArg(c, "restart");
  std::string s = "start " + SoundName(c);
  if (mode != 1 || restart != 1) s += " " + std::to_string(mode) + "," + std::to_string(restart);
  return s + Result(c);
}
std::string TellHaltSound(const platform::CallRecord& c) {
  return "halt " + SoundName(c) + Result(c);
}
// Mode 3 goes unsaid here, where the sounds leave out mode 1. The file keeps its full path, unlike
// a sound's.
std::string TellMusic(const platform::CallRecord& c) {
  const platform::CallArg* file = FindArg(c, "file");
  std::string s = "music " + (file ? file->s : std::string());
  if (IntArg(c, "mode") != 3) s += " " + std::to_string(IntArg(c, "mode"));
  return s + Result(c);
}
std::string TellHaltMusic(const platform::CallRecord& c) { return "halt music" + Result(c); }
std::string TellTint(const platform::CallRecord& c) {
  return "tint " + std::to_string(IntArg(c, "r")) + "," + std::to_string(IntArg(c, "g")) + "," +
         std::to_string(IntArg(c, "b")) + Result(c);
}
std::string TellBlend(const platform::CallRecord& c) {
  return "blend " + std::to_string(IntArg(c, "mode")) + "," + std::to_string(IntArg(c, "value")) +
         Result(c);
}

// The items joined by commas, a run of one item or of a pair of items told
// once with its count: "start a, (halt b, start b) x3".
std::string Runs(const std::vector<std::string>& items) {
  // At each place a unit of one item and a unit of two are tried, and the one whose repeats cover
  // more items wins. For a, b, a, b, a, b the single covers 1 and the pair 6, giving "(a, b) x3".
  // For a, a, a, a both cover 4, and the tie stays with the single: "a x4".
  std::string s;
  std::size_t i = 0;
  while (i < items.size()) {
    std::size_t unit = 1, repeats = 1;
    for (std::size_t u : {1, 2}) {
      std::size_t k = 1;
      // The bound asks for room for one more whole unit before comparing, so the iterators stay
      // inside the list even for a pair tried at the last item.
      while (i + (k + 1) * u <= items.size() &&
             std::equal(items.begin() + long(i), items.begin() + long(i + u),
                        items.begin() + long(i + k * u)))
        ++k;
      if (k > 1 && k * u > repeats * unit) unit = u, repeats = k;
    }
    if (!s.empty()) s += ", ";
    if (repeats == 1) {
      s += items[i];
    } else {
      s += unit == 1 ? items[i] : "(" + items[i] + ", " + items[i + 1] + ")";
      s += " x" + std::to_string(repeats);
    }
    i += unit * repeats;
  }
  return s;
}

// Each platform call's kind channel, and how it is told among the facts, if
// it is: the sound and music calls of a pass make one fact, and so do its
// draw-state calls when they differ from the pass before.
using Teller = std::string (*)(const platform::CallRecord&);
// A null tell means the call is hashed but makes no fact.
struct OpKind {
  const char* op;
  Channel channel;
  Teller tell;
};
// An op that is not listed here still counts, but under Calls alone. Names must match the logged
// op exactly, since both lookups compare the text.
constexpr OpKind opKinds[] = {
    {"DrawImageAt", Draws, nullptr},          {"DrawImageRotated", Draws, nullptr},
    {"DrawImageRegion", Draws, nullptr},      {"DrawRectangle", Draws, nullptr},
    {"DrawTextAt", Draws, nullptr},           {"DrawTextFormatted", Draws, nullptr},
    {"SetDrawTint", DrawState, TellTint},     {"SetBlendMode", DrawState, TellBlend},
    {"SelectDrawTarget", DrawState, nullptr}, {"MakeScreenColour", DrawState, nullptr},
    {"StartSound", Sounds, TellStartSound},   {"HaltSound", Sounds, TellHaltSound},
    {"StartMusicFile", Sounds, TellMusic},    {"HaltMusic", Sounds, TellHaltMusic},
    {"IsSoundPlaying", Sounds, nullptr},      {"LoadSoundFile", Sounds, nullptr},
};

// Looks the op up by its text, for names read back from the sim's output; the Recorder uses OpOf
// instead, which remembers its answers by address.
Channel ChannelOf(const std::string& op) {
  for (const OpKind& k : opKinds)
    if (op == k.op) return k.channel;
  return Calls;
}

// Indexed by the scene's number, so the order here must follow the scene numbers. The names go
// into the stored facts, and changing one makes the references differ.
constexpr const char* sceneNames[] = {"logo", "title",      "stage-start", "help",
                                      "play", "next-stage", "all-clear",   "game-over"};

// A number outside the table is told as it is, so a new scene still gives a readable fact.
std::string SceneName(int s) {
  return s >= 0 && s < int(std::size(sceneNames)) ? sceneNames[s] : std::to_string(s);
}

// Shortest text that reads back as the same double.
std::string Num(double v) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 are enough.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

// A place to a tenth of a pixel, for facts that only help to read a run.
std::string Place(double x, double y) {
  // Rounding hides a shift that stays within the same tenth. Spawn facts use Num instead, so there
  // the smallest change shows.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f,%.1f", x, y);
  return buffer;
}

// Fills the digits from the right and drops the bits that do not fit: 0xabcdef12 in 6 digits is
// "cdef12". Small values are padded with zeros, which keeps the columns that Parse counts on.
std::string Hex(std::uint64_t v, int digits) {
  static const char* const hex = "0123456789abcdef";
  std::string s(std::size_t(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[std::size_t(i)] = hex[v & 15];
  return s;
}

std::string N(long long v) { return std::to_string(v); }

// Bytes of values, hashed at the end of the pass. It only grows, so a run
// allocates it a few times at most.
class Bytes {
 public:
  // Keeps the memory and resets just the count, so Digest must hash size_ bytes and not the whole
  // vector.
  void Clear() { size_ = 0; }
  std::size_t Size() const { return size_; }
  // Copies the value's raw bytes, so it must be trivially copyable and free of padding, or stray
  // bytes would reach the digest. A double goes in bit for bit: 0.0 and -0.0 hash differently.
  template <typename T>
  void Put(const T& v) {
    std::memcpy(Room(sizeof v), &v, sizeof v);
  }
  void Raw(const void* p, std::size_t n) { std::memcpy(Room(n), p, n); }
  // The length goes first so that neighbouring texts cannot run together: "ab" then "c" and "a"
  // then "bc" would otherwise give the same bytes.
  void Text(const char* s, std::size_t n) {
    Put(std::uint32_t(n));
    Raw(s, n);
  }
  // The bytes from `from` on, copied onto the end of `to`.
  void CopyTail(std::size_t from, Bytes& to) const { to.Raw(data_.data() + from, size_ - from); }
  std::uint64_t Digest() const { return XXH3_64bits(data_.data(), size_); }

 private:
  // Reserves n bytes at the end and returns where they start. Growing may move the data, so the
  // pointer holds just until the next call, and the source of a copy must not lie in this same
  // buffer. The first 4 bytes make it 4100 long; later growth at least doubles it.
  unsigned char* Room(std::size_t n) {
    if (size_ + n > data_.size()) data_.resize(std::max(data_.size() * 2, size_ + n + 4096));
    unsigned char* at = data_.data() + size_;
    size_ += n;
    return at;
  }
  std::vector<unsigned char> data_;
  std::size_t size_ = 0;
};

// The visitor passed to the sim's Visit functions. It ignores the field's name, so renaming a
// field leaves the digests alone, while adding, removing, reordering or resizing one changes them.
struct HashFields {
  Bytes& out;
  template <typename T>
  void operator()(const char*, const T& value) const {
    out.Put(value);
  }
};

// What was last seen of a shot group. It is needed because a group is told once it has ended, when
// its record may already be free or hold a new group.
struct GroupShadow {
  std::int32_t inUse = 0, age = 0, pattern = 0, colour = 0;
  int firePass = 0;
  int peak = 0;
  std::uint64_t digest = 0;
};

// The enemy record as the pass before left it, so that a spawn, a kill or a departure can be seen
// as a change. groupsInUse tells TakeRecords whether a freed enemy still has groups to close.
struct EnemyShadow {
  std::int32_t alive = 0;
  std::uint8_t dying = 0;
  int groupsInUse = 0;
};

// Builds the Reference and the Coverage of one run by comparing each pass with the one before. It
// must get AfterPass for the passes in rising order, then AfterLoop, then Finish once, and serves
// a single run because its shadows and span chain carry over from pass to pass.
class Recorder {
 public:
  Recorder() : groups_(std::size_t(EnemyCount) * GroupsPerEnemy) {}

  // After the pass: the calls logged since the last pass, then the state as
  // the dump sees it; the log is emptied.
  void AfterPass(int pass) {
    for (Bytes& b : channel_) b.Clear();
    // The order of these three sets the order of facts within a pass: sounds and draw state, then
    // game state, then enemies and groups. Finish sorts stably, so it reaches the stored text.
    TakeCalls(pass);
    TakeState(pass);
    TakeRecords(pass);
    std::uint64_t digests[ChannelCount];
    for (int c = 0; c < ChannelCount; ++c) {
      digests[c] = channel_[c].Digest();
      // Each pass's digest is hashed with the span's digest so far as the seed, so the result
      // depends on all passes of the span and on their order, in a fixed size.
      spanDigest_[c] = XXH3_64bits_withSeed(&digests[c], sizeof digests[c], spanDigest_[c]);
    }
    if (spanPasses_.empty()) spanFirst_ = pass;
    // Hashes the digests from State to Calls together and keeps 12 bits. The split-off kinds can
    // stay out because their bytes are in Calls as well.
    spanPasses_.push_back(
        std::uint16_t(XXH3_64bits(digests, sizeof digests[0] * PassChannels) & PassMask));
    if (int(spanPasses_.size()) == SpanPasses) CloseSpan(pass);
    lastPass_ = pass;
  }

  // The calls after the last pass (the loop's end and shutdown) as one more
  // pass; groups still in use are told as open.
  void AfterLoop() {
    // The close gets the number after the last presented pass. With 100 passes numbered from 1 it
    // is pass 101, and the last span runs from 65 to 101.
    ref_.passes = platform::PresentedPasses();
    AfterPass(ref_.passes + 1);
    for (int e = 0; e < EnemyCount; ++e)
      for (int g = 0; g < GroupsPerEnemy; ++g)
        if (Group(e, g).inUse == 1) TellGroup(e, g, true);
    // The span may just have been filled and closed by the close's own pass; the test avoids
    // adding an empty one.
    if (!spanPasses_.empty()) CloseSpan(lastPass_);
  }

  Reference Finish(const std::string& name) {
    // Two passes are told as two facts: a pace needs three to show.
    std::vector<Fact> seconds;
    // The second sightings are gathered apart, since adding to the facts here could move the
    // vector under the loop. A fact at 10 and 14 has step 4 and 10 + 4 = 14, so it becomes one at
    // 10 and one at 14; 10-18/4 stays whole.
    for (Fact& f : ref_.facts) {
      if (f.last != f.first && f.first + f.step == f.last) {
        seconds.push_back({f.last, f.last, 1, f.text, 0});
        f.last = f.first;
        f.step = 1;
      }
    }
    ref_.facts.insert(ref_.facts.end(), seconds.begin(), seconds.end());
    // Groups are added when they end but carry the pass they were fired in, so the list is not yet
    // in order, and ToText needs it to be. The sort also outdates the indices in lastOf_, so no
    // fact may be added after it.
    std::stable_sort(ref_.facts.begin(), ref_.facts.end(),
                     [](const Fact& a, const Fact& b) { return a.first < b.first; });
    ref_.name = name;
    // Moves the reference out, which is why a second call would have nothing to give. The coverage
    // is untouched and can be read afterwards.
    return std::move(ref_);
  }

  const Coverage& coverage() const { return coverage_; }

 private:
  // The table's answer for one op, kept with the length of its name so that hashing a call needs
  // neither a search nor a strlen.
  struct Op {
    Channel channel;
    Teller tell;
    std::uint32_t length;
  };

  GroupShadow& Group(int e, int g) { return groups_[std::size_t(e * GroupsPerEnemy + g)]; }

  // A fact that recurs at a steady pace, up to a span apart, is one fact.
  void AddFact(int pass, std::string text) {
    // The same text at passes 10, 13, 16 and 20: 10 starts a fact, 13 sets its step to 3, 16
    // extends it, and 20 comes 4 later and starts a fact of its own, leaving 10-16/3 and 20. A
    // repeat within one pass has gap 0 and also becomes a separate fact.
    auto it = lastOf_.find(text);
    if (it != lastOf_.end()) {
      Fact& f = ref_.facts[it->second];
      const int gap = pass - f.last;
      // Only a fact seen once can take a step. If the gap is over the limit the step stays 1, the
      // next test fails, and a new fact begins.
      if (f.first == f.last && gap > 0 && gap <= SpanPasses) f.step = gap;
      if (gap > 0 && gap == f.step) {
        f.last = pass;
        return;
      }
    }
    ref_.facts.push_back({pass, pass, 1, text, 0});
    // The index is kept, not a pointer, because the vector moves as it grows. It points at the
    // newest fact with this text, so an older one is not extended again.
    lastOf_[std::move(text)] = ref_.facts.size() - 1;
  }

  // Stores the low 32 bits of each chain and starts the chains again from 0, so a difference in
  // one span does not by itself spoil the digests of the spans after it.
  void CloseSpan(int last) {
    Span span;
    span.first = spanFirst_;
    span.last = last;
    for (int c = 0; c < ChannelCount; ++c) {
      span.channels.push_back(std::uint32_t(spanDigest_[c]));
      spanDigest_[c] = 0;
    }
    span.passes = std::move(spanPasses_);
    // A vector that was moved from is valid but in no stated condition, so it is emptied before
    // the next span fills it.
    spanPasses_.clear();
    ref_.spans.push_back(std::move(span));
  }

  // Op names are literals, so their addresses identify them.
  const Op& OpOf(const char* op) {
    // The map compares the pointers themselves. Two literals with the same text at different
    // addresses just make two equal entries.
    auto it = ops_.find(op);
    if (it != ops_.end()) return it->second;
    Op o{Calls, nullptr, std::uint32_t(std::strlen(op))};
    for (const OpKind& k : opKinds)
      if (std::strcmp(k.op, op) == 0) o = {k.channel, k.tell, o.length};
    // References into an unordered_map stay valid when it grows, so the caller can hold this one
    // while other ops are added.
    return ops_.emplace(op, o).first->second;
  }

  // The argument names follow from the op; the values, kinds and result are hashed.
  static void HashCall(Bytes& b, const platform::CallRecord& c, const Op& op) {
    // The pass number is part of the bytes, so the same call one pass later gives another digest.
    b.Put(std::int32_t(c.pass));
    b.Text(c.op, op.length);
    b.Put(std::uint32_t(c.args.size()));
    for (const platform::CallArg& a : c.args) {
      // The kind goes ahead of the value, so an integer and a double that happen to share their
      // bits still differ.
      b.Put(std::uint8_t(a.kind));
      switch (a.kind) {
        case platform::CallArg::Int: b.Put(a.i); break;
        case platform::CallArg::Double: b.Put(a.d); break;
        case platform::CallArg::Text: b.Text(a.s.data(), a.s.size()); break;
      }
    }
    b.Put(std::int32_t(c.result));
  }

  // The sound calls of a pass as one fact, in their order.
  void TellSounds(int pass, std::vector<std::string>& calls) {
    // An empty list makes no fact, which also covers the first call from TakeCalls, when no sound
    // pass has been seen yet.
    if (!calls.empty()) AddFact(pass, "sound " + Runs(calls));
    calls.clear();
  }

  // Hashes the logged calls and turns the told ones into facts. The log can hold calls of more
  // than one pass, so sounds are told under the pass their record carries, while draw state is
  // taken from the given pass alone.
  void TakeCalls(int pass) {
    std::string drawState;
    std::vector<std::string> sound;
    int soundPass = -1;
    Bytes& all = channel_[Calls];
    for (const platform::CallRecord& c : platform::CallLog()) {
      const Op& op = OpOf(c.op);
      const std::size_t from = all.Size();
      HashCall(all, c, op);
      // Copies the bytes just written instead of encoding the call again. A call whose channel is
      // Calls must be left out: its bytes are there already, and the buffer would be copying onto
      // itself.
      if (op.channel != Calls) all.CopyTail(from, channel_[op.channel]);
      if (op.tell && op.channel == Sounds) {
        // A new pass number ends the list gathered so far; the last list is told after the loop.
        if (c.pass != soundPass) TellSounds(soundPass, sound);
        soundPass = c.pass;
        sound.push_back(op.tell(c));
      }
      if (op.tell && op.channel == DrawState && c.pass == pass) drawState += " " + op.tell(c);
    }
    // Has to wait until the loop is done with the records, and has to happen before the next pass,
    // or the same calls would be hashed twice.
    platform::ClearCallLog();
    TellSounds(soundPass, sound);
    // Told when it changes, not at each pass. A tint at pass 10 and no draw-state calls at pass 11
    // give the tint at 10 and "draw -" at 11.
    if (drawState != lastDrawState_) AddFact(pass, "draw" + (drawState.empty() ? " -" : drawState));
    lastDrawState_ = std::move(drawState);
  }

  void TakeState(int pass) {
    Bytes& st = channel_[State];
    st.Put(std::int32_t(pass));
    sim::VisitGameState(HashFields{st});

    Bytes& ship = channel_[Ship];
    // The flag records whether there is a ship at all, so its absence shows in the digest as well.
    ship.Put(std::uint8_t(player != nullptr));
    if (player) sim::VisitPlayer(HashFields{ship}, *player);
    // Free shots are skipped, so leftovers in them do not matter. Stream and index go in with a
    // listed shot because the same shot in another slot is a different state.
    for (int s = 0; s < ShotStreams; ++s)
      for (int i = 0; i < ShotsPerStream; ++i)
        if (sim::Listed(playerShots[s][i])) {
          ship.Put(std::int32_t(s));
          ship.Put(std::int32_t(i));
          sim::VisitPlayerShot(HashFields{ship}, playerShots[s][i]);
        }

    // With no ship the last value is kept, so deleting a dead ship and making another dead one is
    // not told as a second death.
    const int dead = player ? player->dead : last_.dead;
    const bool warningStarts = warningOn == 1 && last_.warningOn != 1;
    const bool bossFalls = bossDefeated == 1 && last_.bossDefeated != 1;
    // last_ starts out as zeros, so the first pass tells those of these values that are not 0.
    if (scene != last_.scene || stage != last_.stage)
      AddFact(pass, "scene " + SceneName(scene) + " stage " + N(stage));
    if (paused != last_.paused) AddFact(pass, "paused " + N(paused));
    if (lives != last_.lives) AddFact(pass, "lives " + N(lives));
    if (bombs != last_.bombs) AddFact(pass, "bombs " + N(bombs));
    // Compares with the pass before, so a timer that stays at 60 for several passes is told once.
    if (bombTimer == 60 && last_.bombTimer != 60) AddFact(pass, "bomb armed");
    if (dead == 1 && last_.dead != 1) AddFact(pass, "ship dead");
    if (warningStarts) AddFact(pass, "warning");
    if (bossFalls) AddFact(pass, "boss falls");

    Coverage& cov = coverage_;
    if (scene == ScenePlay && stage >= 1 && stage <= 3) cov.stagesPlayed.insert(stage);
    if (bossFalls) cov.bossesDefeated.insert(stage);
    if (warningStarts) {
      cov.warnings.insert(stage);
      // The frame is the stage timer less one, as in the spawn facts: a timer of 301 is noted as
      // frame 300.
      cov.warningFrames.insert({stage, stageTimer - 1});
    }
    // A bomb count that falls outside the play scene, as when values are set anew, is not taken
    // for a bomb used.
    if (bombs < last_.bombs && scene == ScenePlay) cov.bombWentOff = true;
    if (dead == 1 && last_.dead != 1) cov.shipDied = true;
    if (scene == SceneGameOver) gameOverSeen_ = true;
    // The flag outlasts the game-over scene, so other scenes may lie between it and the new game.
    // Play must be entered afresh for this to count.
    if (gameOverSeen_ && scene == ScenePlay && last_.scene != ScenePlay)
      cov.newGameAfterGameOver = true;
    if (paused == 0 && last_.paused == 1 && scene == ScenePlay) cov.pauseMenuResumed = true;
    if (scene == SceneAllClear) cov.allClear = true;

    // Must stay last, since the tests above need the old values. The values are matched by
    // position, so their order has to follow the fields of LastState.
    last_ = {scene, stage, paused, lives, bombs, bombTimer, dead, warningOn, bossDefeated};
  }

  // One fact a group, told when it ends but placed at the pass it was asked for.
  void TellGroup(int e, int g, bool open) {
    // Tells the group from its shadow, with the age, pattern and colour of the last pass it was in
    // use. It goes straight into the facts, since AddFact joins repeats by rising pass and this
    // pass lies in the past. Six digits show 24 bits of the digest.
    GroupShadow& s = Group(e, g);
    ref_.facts.push_back({s.firePass, s.firePass, 1,
                          "fire " + N(e) + "." + N(g) + " p" + N(s.pattern) + " c" + N(s.colour) +
                              " age " + N(s.age) + " peak " + N(s.peak) + " #" + Hex(s.digest, 6) +
                              (open ? " open" : ""),
                          0});
    // Marks the shadow free, so the group is not told again and the next use of the slot starts a
    // new one.
    s.inUse = 0;
  }

  // Compares the enemy records with their shadows to tell spawns, kills and departures, then
  // hashes the listed enemies and groups. Bullets come in as one digest a group, which feeds both
  // the pass's Bullets channel and the group's own digest.
  void TakeRecords(int pass) {
    Bytes& en = channel_[Enemies];
    Bytes& bu = channel_[Bullets];
    Bytes& group = groupBytes_;
    for (int e = 0; e < EnemyCount; ++e) {
      const Enemy& enemy = enemies[e];
      EnemyShadow& was = enemyShadow_[e];
      if (enemy.alive == 1 && was.alive != 1) {
        AddFact(pass, "spawn " + N(e) + " type " + N(enemy.type) + " hp " + N(enemy.hp) + " move " +
                          N(enemy.movePattern) + " at " + Num(enemy.x) + "," + Num(enemy.y) +
                          " frame " + N(stageTimer - 1));
        coverage_.spawns.insert(
            {stage, stageTimer - 1, enemy.type, enemy.movePattern, enemy.x, enemy.y});
        if (IsMidBoss(enemy.type)) coverage_.midBossesMet.insert(stage);
        // The subtraction turns a boss's type into its stage, which holds as long as BossOfStage
        // goes up by one a stage.
        if (enemy.type >= BossOfStage(1)) coverage_.bossesMet.insert(enemy.type - BossOfStage(0));
        // Clears what the record's previous enemy left, so the kill of the new one is seen as a
        // change even if it is already dying in this pass.
        was.dying = 0;
      }
      if (enemy.alive == 1 && enemy.dying == 1 && was.dying != 1 && IsMidBoss(enemy.type))
        coverage_.midBossesDestroyed.insert(stage);
      if (enemy.alive == 1 && enemy.dying == 1 && was.dying != 1)
        AddFact(pass, "kill " + N(e) + " type " + N(enemy.type) + " at " + Place(enemy.x, enemy.y));
      // An enemy can go without a kill fact, for instance by leaving while not dying; this fact
      // covers both ways.
      if (enemy.alive != 1 && was.alive == 1)
        AddFact(pass, "gone " + N(e) + " age " + N(enemy.age));
      was.alive = enemy.alive;
      was.dying = enemy.alive == 1 ? enemy.dying : 0;

      // A free record has no group in use; only groups that were need a look.
      const bool listed = sim::Listed(enemy);
      // A freed enemy that had groups at the last look must still go through the loop below, or
      // those groups would not be told as ended until the run closes.
      if (!listed && was.groupsInUse == 0) continue;
      if (listed) {
        en.Put(std::int32_t(e));
        sim::VisitEnemy(HashFields{en}, enemy);
      }
      was.groupsInUse = 0;
      for (int g = 0; g < GroupsPerEnemy; ++g) {
        const ShotGroup& grp = enemy.groups[g];
        GroupShadow& s = Group(e, g);
        const bool inUse = sim::Listed(grp);
        // A slot can be freed and used again between two looks, and then it is in use both times.
        // An age that falls, say from 40 to 0, gives this away: the old group is told and a new
        // shadow starts.
        if (s.inUse == 1 && (!inUse || grp.age < s.age)) TellGroup(e, g, false);
        if (!inUse) continue;
        ++was.groupsInUse;
        if (s.inUse != 1) {
          // A fresh shadow sets peak and digest back to 0, so nothing of the slot's last group
          // gets into this one.
          s = GroupShadow{};
          s.inUse = 1;
          s.firePass = pass;
        }
        en.Put(std::int32_t(g));
        sim::VisitGroup(HashFields{en}, grp);

        group.Clear();
        int count = 0;
        for (int k = 0; k < BulletsPerGroup; ++k) {
          if (!sim::Listed(grp.bullets[k])) continue;
          // The bullet's index goes in ahead of its fields, so the same bullets in other slots
          // give another digest.
          group.Put(std::int32_t(k));
          sim::VisitBullet(HashFields{group}, grp.bullets[k]);
          ++count;
        }
        const std::uint64_t h = group.Digest();
        bu.Put(std::int32_t(e));
        bu.Put(std::int32_t(g));
        bu.Put(std::int32_t(count));
        bu.Put(h);
        // Chained over the group's life as the spans are over their passes, so the digest in the
        // fire fact covers the bullets of all passes the group was seen in.
        s.digest = XXH3_64bits_withSeed(&h, sizeof h, s.digest);
        s.age = grp.age;
        s.pattern = grp.pattern;
        s.colour = grp.colour;
        s.peak = std::max(s.peak, count);
        // A group that has not yet put out a bullet does not count its pattern as fired.
        if (count > 0) coverage_.patternsFired.insert(grp.pattern);
      }
    }
  }

  // The values TakeState compares with, as the pass before left them; what they start with decides
  // which facts the first pass tells.
  struct LastState {
    std::int32_t scene = 0, stage = 0, paused = 0, lives = 0, bombs = 0, bombTimer = 0;
    int dead = 0;
    int warningOn = 0, bossDefeated = 0;
  };

  Bytes channel_[ChannelCount];
  Bytes groupBytes_;
  std::uint64_t spanDigest_[ChannelCount] = {};
  std::vector<std::uint16_t> spanPasses_;
  int spanFirst_ = 1;
  int lastPass_ = 0;
  std::unordered_map<const char*, Op> ops_;
  std::string lastDrawState_;
  LastState last_;
  bool gameOverSeen_ = false;
  EnemyShadow enemyShadow_[EnemyCount];
  std::vector<GroupShadow> groups_;
  std::unordered_map<std::string, std::size_t> lastOf_;
  Reference ref_;
  Coverage coverage_;
};

// The "# sim:" line of a key script: its options, split at blanks.
std::vector<std::string> SimArgs(const std::string& keysFile) {
  // A script that cannot be opened, or has no such line, gives an empty list.
  std::ifstream in(keysFile);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# sim:", 0) != 0) continue;
    // Skips the six characters of the mark. "# sim: --frames 600 --seed 7" gives four words; there
    // is no quoting, so an option's value cannot hold a blank. The first such line ends the
    // search.
    std::istringstream words(line.substr(6));
    for (std::string w; words >> w;) out.push_back(w);
    break;
  }
  return out;
}

}  // namespace

std::string Folder() { return SORVANNE_REFERENCE_DIR; }

std::vector<RunSpec> ListRuns(const std::string& folder) {
  std::vector<RunSpec> runs;
  std::error_code ec;
  // With the error code given, a folder that cannot be read yields an empty list and no exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".keys") continue;
    RunSpec run;
    run.name = entry.path().stem().string();
    // Made absolute because RunLoop changes the working folder, after which a relative path would
    // point elsewhere.
    run.keysFile = std::filesystem::absolute(entry.path()).string();
    run.simArgs = SimArgs(run.keysFile);
    run.simArgs.push_back("--keys");
    run.simArgs.push_back(run.keysFile);
    runs.push_back(std::move(run));
  }
  // A directory is listed in no stated order; sorting by name makes the order of the runs the same
  // everywhere.
  std::sort(runs.begin(), runs.end(),
            [](const RunSpec& a, const RunSpec& b) { return a.name < b.name; });
  return runs;
}

// Joins the sets and ors the flags, so the outcome does not depend on the order in which runs are
// added, and nothing once covered is lost.
void Coverage::Add(const Coverage& o) {
  stagesPlayed.insert(o.stagesPlayed.begin(), o.stagesPlayed.end());
  midBossesMet.insert(o.midBossesMet.begin(), o.midBossesMet.end());
  bossesMet.insert(o.bossesMet.begin(), o.bossesMet.end());
  midBossesDestroyed.insert(o.midBossesDestroyed.begin(), o.midBossesDestroyed.end());
  bossesDefeated.insert(o.bossesDefeated.begin(), o.bossesDefeated.end());
  warnings.insert(o.warnings.begin(), o.warnings.end());
  bombWentOff |= o.bombWentOff;
  shipDied |= o.shipDied;
  newGameAfterGameOver |= o.newGameAfterGameOver;
  pauseMenuResumed |= o.pauseMenuResumed;
  allClear |= o.allClear;
  patternsFired.insert(o.patternsFired.begin(), o.patternsFired.end());
  spawns.insert(o.spawns.begin(), o.spawns.end());
  warningFrames.insert(o.warningFrames.begin(), o.warningFrames.end());
}

namespace {

// Options a reference run may carry: the ones that shape play, not output.
bool CheckOptions(const sim::Options& o, std::string& error) {
  // Checked after parsing, because the parser accepts more options than a reference may carry. The
  // call log in particular is set up by RunLoop itself for a recorder.
  if (!o.dump.Empty() || o.logCalls || !o.screenshots.empty() || o.noBullets || o.noEnemies ||
      o.help) {
    error = "a reference run takes --frames, --seed and --keep-lives only";
    return false;
  }
  return true;
}

// Runs WinMain headless with the sim's configuration for `options`, as the
// sim's own run does. A recorder sees every call (the whole log) and each
// pass before the sim's hook, which applies --keep-lives after the pass.
bool RunLoop(const sim::Options& options, std::ostream& simOut, std::string& error,
             Recorder* recorder = nullptr) {
  // Done before the run and again after it, so that neither an earlier test nor this run leaks
  // into the next through the game's globals.
  ResetGame();
  // Remembered before the change of folder, so that relative paths work again for the caller once
  // the run is over.
  const auto home = std::filesystem::current_path();
  if (chdir(options.dataDir.c_str()) != 0) {
    error = "cannot enter the data folder " + options.dataDir;
    return false;
  }
  platform::HeadlessConfig config = sim::MakeConfig(options, simOut);
  if (recorder) {
    config.logCalls = true;
    config.logFirstPass = config.logLastPass = 0;
    // The old hook is copied into the lambda before the assignment replaces it. It is called
    // without a test, so the sim's configuration must have set one. The recorder is held by
    // pointer and has to outlive the loop.
    config.afterPass = [recorder, simHook = config.afterPass](int pass) {
      recorder->AfterPass(pass);
      simHook(pass);
    };
  }
  platform::UseHeadless(config);
  WinMain();
  // Has to come before ResetGame, while the state and the calls of the close are still there to be
  // recorded.
  if (recorder) recorder->AfterLoop();
  if (options.logCalls) sim::FlushCalls(options, simOut);
  std::filesystem::current_path(home);
  ResetGame();
  return true;
}

// Writes the short forms ParseRange reads: "10 text" for a single pass, "10-16 text" for a run of
// passes, "10-16/3 text" for one with a pace.
std::string FactText(const Fact& f) {
  std::string s = N(f.first);
  if (f.last != f.first) s += "-" + N(f.last);
  if (f.step != 1) s += "/" + N(f.step);
  return s + " " + f.text;
}

}  // namespace

// On failure the error is set and the reference stays empty, so a caller has to look at the error
// first.
Recording Record(const RunSpec& run) {
  Recording out;
  sim::Options options;
  if (!sim::ParseOptions(run.simArgs, options, out.error) || !CheckOptions(options, out.error)) {
    out.error = run.name + ": " + out.error;
    return out;
  }
  Recorder recorder;
  std::ostringstream unused;
  if (!RunLoop(options, unused, out.error, &recorder)) return out;
  out.reference = recorder.Finish(run.name);
  out.coverage = recorder.coverage();
  return out;
}

// The extra options follow the run's own. CheckOptions is left out on purpose here, since dumps
// and logged calls are what a caller asks for. If the run cannot start, the result is empty and
// the error says why.
std::string SimOutput(const RunSpec& run, const std::vector<std::string>& more,
                      std::string& error) {
  std::vector<std::string> args = run.simArgs;
  args.insert(args.end(), more.begin(), more.end());
  sim::Options options;
  if (!sim::ParseOptions(args, options, error)) return "";
  std::ostringstream out;
  RunLoop(options, out, error);
  return out.str();
}

std::string ToText(const Reference& ref) {
  std::string s;
  s += "# The reference of the run " + ref.name + ".keys, compared by ReferenceRuns.*.\n";
  s += "# Remade by scripts/update-references after a change the game is meant to make.\n";
  s += "# Facts: PASS[-LAST[/EVERY]] WHAT. Digests: d FIRST-LAST, then 32 bits of each\n";
  s += "# channel over the span (";
  for (int c = 0; c < ChannelCount; ++c) s += std::string(c ? " " : "") + channelNames[c];
  s += "), then " + N(4 * PassDigits) + " bits of each pass.\n";
  s += "run " + ref.name + " passes " + N(ref.passes) + "\n";
  std::size_t f = 0;
  // Writes the facts that start no later than the given pass, going on from where the last call
  // stopped. With a span of 1-64, facts at 10 and 64 stand above its digest line and one at 65
  // below it. This needs the facts sorted by first pass.
  auto factsUpTo = [&](int last) {
    for (; f < ref.facts.size() && ref.facts[f].first <= last; ++f) {
      const Fact& fact = ref.facts[f];
      s += FactText(fact) + "\n";
    }
  };
  for (const Span& span : ref.spans) {
    factsUpTo(span.last);
    s += "d " + N(span.first) + "-" + N(span.last);
    for (std::uint32_t c : span.channels) s += " " + Hex(c, 8);
    s += " ";
    for (std::uint16_t p : span.passes) s += Hex(p, PassDigits);
    s += "\n";
  }
  // Writes what is left, so a fact that starts after the last span is not lost.
  factsUpTo(std::numeric_limits<int>::max());
  return s;
}

namespace {

// "FIRST", "FIRST-LAST" or "FIRST-LAST/STEP".
bool ParseRange(const std::string& text, int& first, int& last, int* step = nullptr) {
  // Walks the text once, with p at the next unread character. "10-16/3" gives 10, then 16 after
  // the dash, then 3 after the slash. On failure the outputs may already be partly written.
  const char* p = text.data();
  const char* end = p + text.size();
  auto number = [&](int& out) {
    auto [next, ec] = std::from_chars(p, end, out);
    if (ec != std::errc()) return false;
    p = next;
    return true;
  };
  if (!number(first)) return false;
  last = first;
  if (step) *step = 1;
  if (p == end) return true;
  if (*p++ != '-' || !number(last) || last < first) return false;
  if (p == end) return true;
  // Without a step pointer a slash is refused, which is how spans differ from facts. The step must
  // be above 0 and nothing may follow it.
  return step && *p++ == '/' && number(*step) && *step > 0 && p == end;
}

}  // namespace

// Reads what ToText writes into a local reference and hands it over at the end, so a bad text
// leaves the caller's one as it was.
bool Parse(const std::string& text, Reference& out, std::string& error) {
  Reference ref;
  std::istringstream lines(text);
  int number = 0;
  bool haveRun = false;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // Fills in the error and returns false, so that a check can report and leave in a single
    // statement.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why + ": \"" + line + "\"";
      return false;
    };
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "run") {
      std::string passesWord;
      if (!(words >> ref.name >> passesWord >> ref.passes) || passesWord != "passes")
        return fail("expected \"run NAME passes N\"");
      haveRun = true;
    } else if (first == "d") {
      Span span;
      std::string range;
      words >> range;
      if (!ParseRange(range, span.first, span.last)) return fail("bad span");
      for (int c = 0; c < ChannelCount; ++c) {
        std::string item;
        words >> item;
        std::uint32_t v = 0;
        // The size is tested first, so the pointer to the end is in range; the number must then
        // use all eight characters, which refuses an item such as "12zz5678".
        if (item.size() != 8 ||
            std::from_chars(item.data(), item.data() + 8, v, 16).ptr != item.data() + 8)
          return fail("expected 8 hex digits for each of the " + N(ChannelCount) + " channels");
        span.channels.push_back(v);
      }
      std::string passes;
      words >> passes;
      // A span of 64 passes needs 192 digits. The exact length also keeps the loop below from
      // reading past the end.
      if (passes.size() != std::size_t(span.last - span.first + 1) * PassDigits)
        return fail("expected " + N(PassDigits) + " hex digits for each pass of the span");
      for (std::size_t i = 0; i < passes.size(); i += PassDigits) {
        std::uint16_t v = 0;
        const char* at = passes.data() + i;
        if (std::from_chars(at, at + PassDigits, v, 16).ptr != at + PassDigits)
          return fail("expected hex digits for each pass");
        span.passes.push_back(v);
      }
      ref.spans.push_back(std::move(span));
    } else {
      Fact fact;
      if (!ParseRange(first, fact.first, fact.last, &fact.step))
        return fail("expected a fact: PASS[-LAST[/STEP]] WHAT");
      // Takes the rest of the line after the blanks, with the spaces inside it kept, since Compare
      // tests the text for equality.
      std::getline(words >> std::ws, fact.text);
      // Lets Compare point at the line in the stored reference; a recorded fact has 0 here.
      fact.line = number;
      ref.facts.push_back(std::move(fact));
    }
  }
  if (!haveRun) {
    error = "no \"run NAME passes N\" line";
    return false;
  }
  out = std::move(ref);
  return true;
}

namespace {

// As the sim prints them: fields in the order of the dump.
using Json = nlohmann::ordered_json;

// The dumps and calls the sim prints for passes pass-1 and pass, from a
// replay of the run as it is now.
struct Now {
  Json before, at;          // dumps, null when missing
  std::vector<Json> calls;  // of `pass`
  std::string lines;        // everything printed
};

// The run's sim options, printing the dumps of passes pass-1 and pass and
// their calls, and ending one pass later (so that the calls of `pass` are not
// joined by those of the close).
std::vector<std::string> LookArgs(const RunSpec& run, int pass) {
  // For pass 130 of 600 frames this asks for 131 frames, with calls and dumps of 129:130. For the
  // close after the last frame, pass 601, it keeps 600 frames and asks for calls 600:601 but just
  // the dump of 600, since the close has none.
  sim::Options options;
  std::string error;
  sim::ParseOptions(run.simArgs, options, error);
  const int first = std::max(1, pass - 1);
  const int last = std::min(pass, options.frames);
  const int frames = std::min(pass + 1, options.frames);
  std::vector<std::string> args;
  for (std::size_t i = 0; i < run.simArgs.size(); ++i) {
    args.push_back(run.simArgs[i]);
    // Puts the new value in place of the old one and steps over it; the other options go through
    // unchanged.
    if (run.simArgs[i] == "--frames" && i + 1 < run.simArgs.size()) {
      args.push_back(N(frames));
      ++i;
    }
  }
  args.insert(args.end(), {"--calls", N(first) + ":" + N(pass)});
  // A pass further beyond the end leaves an empty range, and then no dump is asked for.
  if (first <= last) args.insert(args.end(), {"--dump", N(first) + ":" + N(last)});
  return args;
}

Now Replay(const RunSpec& run, int pass) {
  Now now;
  std::string error;
  RunSpec look = run;
  look.simArgs = LookArgs(run, pass);
  now.lines = SimOutput(look, {}, error);
  std::istringstream lines(now.lines);
  for (std::string line; std::getline(lines, line);) {
    // Told not to throw, the parser gives a discarded value for a line that is not JSON. That is
    // no object, so the line is skipped here but stays in the printed text.
    auto j = Json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    // A logged call has an "op" and a dump has none; this is all that tells them apart.
    if (j.contains("op")) {
      if (j["pass"] == pass) now.calls.push_back(std::move(j));
    } else if (j["pass"] == pass) {
      now.at = std::move(j);
    } else if (j["pass"] == pass - 1) {
      now.before = std::move(j);
    }
  }
  return now;
}

std::string Brief(const Json& j, std::size_t limit = 600) {
  // Bytes that are not valid UTF-8 are replaced; by default dump would throw on them.
  std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (s.size() > limit) s = s.substr(0, limit) + "...";
  return s;
}

// What channel `c` holds now at the pass, briefly.
std::string Holds(int c, const Now& now) {
  // The dump is read through a const reference, where indexing a missing key is not allowed, so
  // the keys used below must be ones the sim writes.
  std::ostringstream m;
  const Json& d = now.at;
  // The channels before Calls are described from the dump, the others from the logged calls, which
  // exist even for the close.
  if (c < Calls && !d.is_object()) return "no dump (the run has ended)";
  switch (c) {
    case State: {
      for (const auto& [key, value] : d.items()) {
        // Objects and arrays are left to the cases below; the plain values are enough for the
        // state.
        if (value.is_structured()) continue;
        m << key << "=" << value;
        if (now.before.is_object() && now.before.contains(key) && now.before[key] != value)
          m << " (was " << now.before[key] << ")";
        m << " ";
      }
      m << "(\"was\": pass before, where the runs still agree)";
      break;
    }
    case Ship:
      m << "player " << Brief(d["player"]) << "; " << d["playerShots"].size() << " shots";
      break;
    case Enemies: {
      m << d["enemies"].size() << " records:";
      int shown = 0;
      for (const auto& e : d["enemies"]) {
        if (++shown > 8) {
          m << " ...";
          break;
        }
        m << " [e" << e["index"] << " type " << e["type"] << " hp " << e["hp"] << " at (" << e["x"]
          << ", " << e["y"] << ") age " << e["age"] << ", groups";
        for (const auto& g : e["groups"])
          m << " g" << g["index"] << ":p" << g["pattern"] << "/c" << g["colour"] << "/a"
            << g["age"];
        m << "]";
      }
      break;
    }
    case Bullets: {
      int groups = 0;
      for (const auto& e : d["enemies"])
        for (const auto& g : e["groups"]) {
          // Goes on counting after twelve, so the total at the end is that of all groups.
          if (++groups > 12) continue;
          m << (groups > 1 ? ", " : "") << "e" << e["index"] << "." << g["index"] << " p"
            << g["pattern"] << " c" << g["colour"] << ": " << g["bullets"].size();
        }
      m << (groups > 12 ? ", ..." : "") << " (" << groups
        << " groups: enemy.group, pattern, colour: bullets)";
      break;
    }
    default: {
      // The calls of this kind: how many of each, and the first few.
      std::vector<const Json*> calls;
      std::map<std::string, int> counts;
      // Calls takes in all of them; a split-off channel takes those of its own kind.
      for (const auto& call : now.calls)
        if (c == Calls || ChannelOf(call["op"].get<std::string>()) == c) {
          calls.push_back(&call);
          ++counts[call["op"].get<std::string>()];
        }
      m << calls.size() << " calls (";
      bool first = true;
      for (const auto& [op, n] : counts) {
        m << (first ? "" : ", ") << op << " x" << n;
        first = false;
      }
      m << "):";
      for (std::size_t i = 0; i < calls.size() && i < 4; ++i) {
        const Json& call = *calls[i];
        m << " " << call["op"].get<std::string>() << "(";
        bool firstArg = true;
        for (const auto& [key, value] : call.items()) {
          if (key == "op" || key == "pass" || key == "result") continue;
          m << (firstArg ? "" : " ") << key << "=" << value;
          firstArg = false;
        }
        m << ")";
        if (call["result"] != 0) m << " = " << call["result"];
      }
      if (calls.size() > 4) m << " ...";
    }
  }
  return m.str();
}

}  // namespace

// Returns an empty text when the runs match, and otherwise a report. Spans are searched for the
// first pass that differs and facts for the first that differs, each on its own, so either may
// differ alone. Only a difference in the spans leads to a replay.
std::string Compare(const RunSpec& run, const Reference& stored, const Reference& now) {
  // The first span and pass whose digests differ.
  int pass = -1;
  std::vector<int> channels;
  const Span* storedSpan = nullptr;
  const Span* nowSpan = nullptr;
  const std::size_t common = std::min(stored.spans.size(), now.spans.size());
  for (std::size_t i = 0; i < common && pass < 0; ++i) {
    const Span& a = stored.spans[i];
    const Span& b = now.spans[i];
    if (a.first == b.first && a.last == b.last && a.channels == b.channels && a.passes == b.passes)
      continue;
    storedSpan = &a;
    nowSpan = &b;
    // The span's first pass stands in when no pass digest differs, as can happen when two of them
    // agree in their 12 bits while the 32 bits of a channel do not.
    pass = a.first;
    for (std::size_t k = 0; k < std::min(a.passes.size(), b.passes.size()); ++k)
      if (a.passes[k] != b.passes[k]) {
        // In the span 65-128, a difference at index 10 names pass 75.
        pass = a.first + int(k);
        break;
      }
    // Both sides hold a value for each channel, since CloseSpan and Parse both fill in the full
    // count.
    for (int c = 0; c < ChannelCount; ++c)
      if (a.channels[std::size_t(c)] != b.channels[std::size_t(c)]) channels.push_back(c);
  }
  // All shared spans agree but one run has more of them, so the first extra span is where they
  // part.
  if (pass < 0 && stored.spans.size() != now.spans.size())
    pass = common < stored.spans.size() ? stored.spans[common].first : now.spans[common].first;

  // The first fact that differs.
  std::size_t f = 0;
  // Facts are paired by position, so one that was added or lost shows up here as the first
  // difference. The line number is left out of the test because it is set for stored facts alone.
  while (f < stored.facts.size() && f < now.facts.size() &&
         stored.facts[f].first == now.facts[f].first && stored.facts[f].last == now.facts[f].last &&
         stored.facts[f].step == now.facts[f].step && stored.facts[f].text == now.facts[f].text)
    ++f;
  const bool factsDiffer = f < stored.facts.size() || f < now.facts.size();

  if (pass < 0 && !factsDiffer && stored.passes == now.passes) return "";

  std::ostringstream m;
  m << "the run " << run.name << " (" << run.keysFile << ") no longer matches " << run.name
    << ".ref\n";
  if (stored.passes != now.passes)
    m << "  it ran " << now.passes << " passes; the reference has " << stored.passes << "\n";
  Now held;
  // Runs the game once more. With pass still at -1, when just the facts or the number of passes
  // differ, there is no pass to look at.
  if (pass > 0) {
    held = Replay(run, pass);
    m << "  first pass that differs: " << pass;
    if (held.at.is_object())
      m << " (now: scene " << SceneName(held.at["scene"].get<int>()) << ", stage "
        << held.at["stage"] << ", stageTimer " << held.at["stageTimer"] << ")";
    m << "\n";
    if (storedSpan) {
      // The two spans may differ in length, so the index is checked against both.
      const std::size_t k = std::size_t(pass - storedSpan->first);
      if (k < storedSpan->passes.size() && k < nowSpan->passes.size())
        m << "  its digest: stored " << Hex(storedSpan->passes[k], PassDigits) << ", now "
          << Hex(nowSpan->passes[k], PassDigits) << "\n";
      m << "  channels that differ in passes " << storedSpan->first << "-" << storedSpan->last
        << ":";
      for (int c : channels)
        m << " " << channelNames[c] << " (stored " << Hex(storedSpan->channels[std::size_t(c)], 8)
          << ", now " << Hex(nowSpan->channels[std::size_t(c)], 8) << ")";
      m << "\n";
      for (int c : channels)
        m << "  now at pass " << pass << ", " << channelNames[c] << ": " << Holds(c, held) << "\n";
    }
  }
  if (factsDiffer) {
    m << "  first fact that differs";
    if (f < stored.facts.size())
      m << " (line " << stored.facts[f].line << " of " << run.name << ".ref)";
    m << ":\n    stored: "
      << (f < stored.facts.size() ? FactText(stored.facts[f]) : "(no more facts)")
      << "\n    now:    " << (f < now.facts.size() ? FactText(now.facts[f]) : "(no more facts)")
      << "\n";
  } else {
    m << "  every fact is as stored\n";
  }
  if (pass > 0) {
    const std::filesystem::path out = std::filesystem::path(SORVANNE_REFERENCE_OUT) /
                                      (run.name + "-pass-" + std::to_string(pass) + ".jsonl");
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the report that names it is returned.
    std::ofstream(out) << held.lines;
    m << "  the dumps and calls of passes " << pass - 1 << "-" << pass
      << " as they are now: " << out.string() << "\n";
    m << "  the same from the sim, here and in the tree the reference was made in:\n    "
      << SORVANNE_SIM;
    // The same arguments as the replay above, so the printed command gives the same passes when
    // run by hand.
    for (const std::string& a : LookArgs(run, pass)) m << " " << a;
    m << "\n";
  }
  return m.str();
}

}  // namespace reference
