// Soak: the real WinMain, headless, for many passes of seeded random play,
// with the game's invariants checked after every pass.
//
// The number of passes comes from SORVANNE_SOAK_PASSES (default 30000), the
// seed of the key generator from SORVANNE_SOAK_SEED (default 1). A long run
// by hand, for example a million passes with another seed:
//
//   SORVANNE_SOAK_PASSES=1000000 SORVANNE_SOAK_SEED=7 build/sorvanne_tests --gtest_filter='Soak.*'
//
// The keys hold random key sets for random spans: mostly Z and arrows in
// play, sometimes X, Escape and Enter, Enter and Escape in the menus and on
// the screens. They never give the two inputs that end the program (Enter on
// the title's exit item, Enter on the pause menu's quit item), so the run
// ends only by the window closing after the last pass.
//
// Two kinds of game. A kept game (the first of every run, then about one in
// seven from the third on) has its lives raised to 6 after every play pass, as
// the sim's --keep-lives 6 does, and fires nearly all the time near the middle
// of the field, so it plays through the three bosses to the all-clear. In the
// other games the lives are raised whenever they run low for a random number
// of play passes (none to 16000; none in the second game), and then left to
// run out: some reach the later stages, others are lost early. The first game
// reaches the all-clear after 21500 to 25500 passes (240 seeds tried), so a run
// of the default length or longer must see one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "player/player.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"
#include "support/game_test.h"

namespace {

constexpr int DefaultPasses = 30000;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return end && *end == '\0' && value > 0 && value < 2000000000 ? static_cast<int>(value)
                                                                : fallback;
}

struct Stats {
  int scenePasses[8] = {};
  int games = 0;
  int keptGames = 0;
  long long lifelines = 0;
  int bossGames[3] = {};  // games in which the boss of stage 1, 2, 3 came on
  int allClears = 0;
  int firstAllClear = 0;  // its pass, 0 if none
  int highestStage = 0;
  int pauses = 0;
  int bombsStarted = 0;
};

class SoakPlayer {
 public:
  explicit SoakPlayer(std::uint32_t seed) : rng_(seed) {}

  // The keys of one pass, from the state the previous pass left.
  void Keys(int /*pass*/, std::uint8_t* keys) {
    if (--spanLeft_ <= 0) ChooseSpan();
    bool hold[256] = {};
    for (int code : held_)
      if (code >= 0) hold[code] = true;
    Steer(hold);
    MakeSafe(hold);
    for (int i = 0; i < 256; ++i) keys[i] = hold[i] ? 1 : 0;
  }

  // Checks every invariant after a pass; returns "" or what broke.
  std::string Check(int pass) {
    char why[200];
    auto fail = [&](const char* what, long long value) {
      std::snprintf(why, sizeof why, "pass %d: %s (%lld)", pass, what, value);
      return std::string(why);
    };
    if (scene < 0 || scene > 7) return fail("scene outside 0..7", scene);
    if (stage < 1 || stage > 4) return fail("stage outside 1..4", stage);
    if ((stage == 4) != (scene == SceneAllClear))
      return fail("stage 4 outside the all-clear", scene);
    if (paused != 0 && paused != 1) return fail("paused neither 0 nor 1", paused);
    if (cursor < 0 || cursor > 2) return fail("cursor outside 0..2", cursor);
    if (lives > 6) return fail("lives above 6", lives);
    if (bombs < 0 || bombs > 3) return fail("bombs outside 0..3", bombs);
    if (bombTimer < 0 || bombTimer > 60) return fail("bombTimer outside 0..60", bombTimer);
    if (player == nullptr) return fail("no player", 0);
    const Player& p = *player;
    const int halfW = p.width / 2, halfH = p.height / 2;
    if (p.x - halfW < 140 || p.x + halfW > 500)
      return fail("ship outside the field's sides", static_cast<long long>(p.x));
    if (p.y - halfH < 11 || p.y + halfH > 470)
      return fail("ship outside the field's top or bottom", static_cast<long long>(p.y));
    for (const auto& stream : playerShots)
      for (const PlayerShot& s : stream)
        if (s.active != 0 && s.active != 1) return fail("player shot flag", s.active);

    for (int i = 0; i < EnemyCount; ++i) {
      const Enemy& e = enemies[i];
      if (e.alive != 0 && e.alive != 1) return fail("enemy alive flag", e.alive);
      if (e.alive == 1) {
        if (e.type < 0 || e.type > 9) return fail("enemy type", e.type);
        if (e.movePattern < 1 || e.movePattern > 23)
          return fail("enemy movePattern", e.movePattern);
        if (e.explodeTimer < 0 || e.explodeTimer > 24)
          return fail("live enemy explodeTimer", e.explodeTimer);
        if (e.dying == 0 && e.explodeTimer != 0)
          return fail("explodeTimer of a moving enemy", e.explodeTimer);
      }
    }
    // Group headers of ten records a pass, and the bullets of seven groups a
    // pass: every header is looked at every 10 passes, every bullet every
    // 1000, so the checks stay cheap beside the game under the sanitizers.
    for (int i = (pass % 10) * 10; i < (pass % 10) * 10 + 10; ++i) {
      for (int gi = 0; gi < GroupsPerEnemy; ++gi) {
        const ShotGroup& g = enemies[i].groups[gi];
        if (g.inUse != 0 && g.inUse != 1) return fail("group inUse flag", g.inUse);
        if (g.inUse != 1) continue;
        if (g.pattern < 1 || g.pattern > 27) return fail("group pattern", g.pattern);
        if (g.colour < 0 || g.colour > 13) return fail("group colour", g.colour);
        if (g.age < 0 || g.age > pass) return fail("group age", g.age);
      }
    }
    const int firstGroup = (pass % 1000) * 7;
    for (int n = firstGroup; n < firstGroup + 7; ++n) {
      const ShotGroup& g = enemies[n / GroupsPerEnemy].groups[n % GroupsPerEnemy];
      const Bullet* bullets = g.bullets.data;
      for (int k = 0; k < BulletsPerGroup; ++k) {
        const Bullet& b = bullets[k];
        if (g.inUse != 1 && b.active != 0) return fail("active bullet in a free group", n);
        if (b.active == 1 && b.cancelled == 1 && (b.burstFrame < 0 || b.burstFrame > 16))
          return fail("burstFrame of a bursting bullet", b.burstFrame);
      }
    }
    return "";
  }

  // After the checks: the lives policy and the counts.
  void AfterPass(int pass) {
    if (scene == SceneLogo && lastScene_ != SceneLogo) StartGame();
    if (scene == ScenePlay && kept_) {
      if (player && !player->dead && lives < 6) lives = 6;
    } else if (scene == ScenePlay && lifeline_ > 0) {
      --lifeline_;
      if (player && !player->dead && lives < 2) lives = 6;
    }
    if (scene == ScenePlay && stage >= 1 && stage <= 3 && !bossMet_[stage - 1] && BossCameOn()) {
      bossMet_[stage - 1] = true;
      ++stats_.bossGames[stage - 1];
    }
    if (scene == SceneAllClear && lastScene_ != SceneAllClear) {
      if (stats_.allClears == 0) stats_.firstAllClear = pass;
      ++stats_.allClears;
    }
    if (paused == 1 && lastPaused_ == 0) ++stats_.pauses;
    if (bombTimer == 60 && lastBombTimer_ != 60) ++stats_.bombsStarted;
    if (scene == ScenePlay && stage > stats_.highestStage) stats_.highestStage = stage;
    if (scene >= 0 && scene < 8) ++stats_.scenePasses[scene];
    lastScene_ = scene;
    lastPaused_ = paused;
    lastBombTimer_ = bombTimer;
  }

  const Stats& stats() const { return stats_; }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int Span(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  void StartGame() {
    // The first game is kept and the second is given no raised lives, so a
    // run of the default length sees both the all-clear and a game lost.
    kept_ = stats_.games == 0 || (stats_.games > 1 && Chance(0.15));
    lifeline_ = kept_ || stats_.games == 1 || Chance(0.2) ? 0 : Span(0, 16000);
    for (bool& met : bossMet_) met = false;
    ++stats_.games;
    stats_.keptGames += kept_ ? 1 : 0;
    stats_.lifelines += lifeline_;
  }

  // The stage's boss was spawned in this pass: its record has aged once. A
  // boss left alive by a lost game is older.
  static bool BossCameOn() {
    for (const Enemy& e : enemies)
      if (e.alive == 1 && e.type == 6 + stage && e.age == 1) return true;
    return false;
  }

  void Set(std::initializer_list<int> codes, int lo, int hi) {
    int n = 0;
    for (int c : codes)
      if (n < 6) held_[n++] = c;
    for (; n < 6; ++n) held_[n] = -1;
    spanLeft_ = Span(lo, hi);
  }

  void ChooseSpan() {
    static const int arrows[] = {KeyLeft, KeyRight, KeyUp, KeyDown};
    const int someArrow = arrows[Span(0, 3)];
    switch (scene) {
      case SceneTitleMenu:
        if (cursor != 0 && Chance(0.6))
          Set({KeyUp}, 1, 3);  // back towards start
        else if (Chance(0.15))
          Set({KeyDown}, 1, 50);
        else if (Chance(0.7))
          Set({KeyEnter}, 1, 80);
        else
          Set({}, 1, 30);
        break;
      case SceneHelp: Set({Chance(0.7) ? KeyEscape : someArrow}, 1, 40); break;
      case ScenePlay:
        if (paused == 1) {
          if (cursor == 1)
            Set({Chance(0.5) ? KeyUp : KeyDown}, 1, 2);
          else if (Chance(0.7))
            Set({KeyEnter}, 1, 3);
          else if (Chance(0.5))
            Set({KeyDown}, 1, 40);
          else
            Set({}, 1, 60);
        } else {
          PlaySpan(kept_ ? keptMix : lostMix, someArrow);
        }
        break;
      case SceneNextStage:
      case SceneAllClear:
      case SceneGameOver:
        if (Chance(0.4))
          Set({KeyEnter}, 1, 5);
        else
          Set({Chance(0.5) ? KeyZ : someArrow}, 5, 120);
        break;
      default:  // logo and stage start: no key matters
        Set({someArrow, Chance(0.5) ? KeyEscape : KeyEnter}, 5, 100);
        break;
    }
  }

  // The chances of the spans of unpaused play, each taken in turn.
  struct PlayMix {
    double pause, bomb, enter, holdFire, steer;
  };
  static constexpr PlayMix lostMix = {0.03, 0.06, 0.03, 0.05, 0.6};
  // Fire nearly always and mostly near the middle, so the bosses fall.
  static constexpr PlayMix keptMix = {0.03, 0.04, 0.02, 0.01, 0.9};

  void PlaySpan(const PlayMix& mix, int someArrow) {
    if (Chance(mix.pause)) {
      Set({KeyEscape}, 1, 4);
    } else if (Chance(mix.bomb)) {
      Set({KeyX, KeyZ}, 1, 20);
    } else if (Chance(mix.enter)) {
      Set({KeyEnter, someArrow}, 1, 20);  // harmless in play
    } else if (Chance(mix.holdFire)) {
      Set({someArrow}, 5, 60);  // holding fire back for a while
    } else {
      Set({KeyZ, Chance(mix.steer) ? -2 : someArrow, Chance(0.3) ? someArrow : -1}, 5, 90);
    }
  }

  // -2 in a key set stands for "the arrows that bring the ship back towards
  // the middle of the field", so random play stays where enemies are shot.
  void Steer(bool* hold) {
    bool steer = false;
    for (int code : held_) steer |= code == -2;
    if (!steer || player == nullptr) return;
    if (player->x < 250)
      hold[KeyRight] = true;
    else if (player->x > 350)
      hold[KeyLeft] = true;
    if (player->y < 320)
      hold[KeyDown] = true;
    else if (player->y > 440)
      hold[KeyUp] = true;
  }

  // Never Enter together with Up or Down where a menu reads the keys, and
  // never Enter where it would pick the title's exit or the pause menu's quit.
  void MakeSafe(bool* hold) {
    const bool pauseMenuRuns = scene == ScenePlay && (paused == 1 || hold[KeyEscape]);
    const bool menu = scene == SceneTitleMenu || pauseMenuRuns;
    if (!menu || !hold[KeyEnter]) return;
    hold[KeyUp] = hold[KeyDown] = false;
    if ((scene == SceneTitleMenu && cursor == 2) || (pauseMenuRuns && cursor == 1))
      hold[KeyEnter] = false;
  }

  std::mt19937 rng_;
  int held_[6] = {-1, -1, -1, -1, -1, -1};
  int spanLeft_ = 0;
  bool kept_ = false;  // this game keeps its lives to the end
  int lifeline_ = 0;   // play passes left in which low lives are raised
  bool bossMet_[3] = {};
  int lastScene_ = -1;
  int lastPaused_ = 0;
  int lastBombTimer_ = 0;
  Stats stats_;
};

}  // namespace

using Soak = GameTest;

TEST_F(Soak, RandomPlayKeepsEveryInvariantUntilTheWindowCloses) {
  const int passes = EnvInt("SORVANNE_SOAK_PASSES", DefaultPasses);
  const auto seed = static_cast<std::uint32_t>(EnvInt("SORVANNE_SOAK_SEED", 1));
  const std::filesystem::path home = std::filesystem::current_path();
  ASSERT_EQ(chdir(SORVANNE_GAME_DIR), 0) << SORVANNE_GAME_DIR;

  SoakPlayer soak(seed);
  std::string failure;
  platform::HeadlessConfig config;
  config.closeAfterPasses = passes;
  config.seed = seed;
  config.logCalls = false;
  config.keys = [&](int pass, std::uint8_t* keys) { soak.Keys(pass, keys); };
  config.afterPass = [&](int pass) {
    if (!failure.empty()) return;
    failure = soak.Check(pass);
    if (!failure.empty()) {
      LibraryShutdown();  // the pass ends and the loop returns
      return;
    }
    soak.AfterPass(pass);
  };
  platform::UseHeadless(config);
  const int result = WinMain();
  std::filesystem::current_path(home);

  EXPECT_EQ(failure, "") << "seed " << seed;
  EXPECT_EQ(result, 0);
  if (failure.empty()) {
    EXPECT_EQ(platform::PresentedPasses(), passes);
  }

  const Stats& s = soak.stats();
  std::printf(
      "soak: %d passes, seed %u: %d games (%d kept, %lld passes of raised lives in the rest), "
      "highest stage %d, %d pauses, %d bombs; games at the boss of stage 1 %d, stage 2 %d, "
      "stage 3 %d; all clears %d (first at pass %d); passes by scene: logo %d, title %d, "
      "help %d, play %d, next stage %d, all clear %d, game over %d\n",
      passes, seed, s.games, s.keptGames, s.lifelines, s.highestStage, s.pauses, s.bombsStarted,
      s.bossGames[0], s.bossGames[1], s.bossGames[2], s.allClears, s.firstAllClear,
      s.scenePasses[0], s.scenePasses[1], s.scenePasses[3], s.scenePasses[4], s.scenePasses[5],
      s.scenePasses[6], s.scenePasses[7]);
  // The random play must actually play, and a run of the default length or
  // longer must reach the end of the game.
  EXPECT_GT(s.scenePasses[ScenePlay], passes / 4);
  if (passes >= DefaultPasses) {
    EXPECT_GT(s.allClears, 0) << "seed " << seed << ": no game reached the all-clear";
  }
}
