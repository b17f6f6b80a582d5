/*
 * Starts the game on a chosen backend, steps it pass by pass, and measures fresh processes through
 * a pipe. StartGame builds on StartPlatform and leaves an empty field; the helpers after it work
 * on the game's own globals, and KeepShipInPlay needs the ship to exist. SpawnChild runs this same
 * executable again, where RunChild picks the mode and SendToParent answers the waiting parent.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/shell.h"

extern char** environ;

namespace bench {
namespace {

// Write end of the pipe in a child process; -1 when there is no parent to report to or the report
// has gone out.
int parentPipe = -1;

// Everything on the field gone, as after the game-over wipe.
void ClearTables() {
  for (Enemy& enemy : enemies) {
    enemy.alive = 0;
    enemy.dying = 0;
    for (ShotGroup& group : enemy.groups) {
      // Bullets of a group not in use keep their flags, which is harmless to ActiveBullets, since
      // it skips such groups too.
      if (group.inUse != 1) continue;
      group.inUse = 0;
      for (Bullet& b : group.bullets) b.active = 0;
    }
  }
  for (auto& stream : playerShots)
    for (PlayerShot& shot : stream) shot.active = 0;
  warningOn = 0;
  warningTimer = 0;
  bossDefeated = 0;
  bossDefeatedTimer = 0;
  bombTimer = 0;
  paused = 0;
}

}  // namespace

const char* BackendName(Backend backend) {
  switch (backend) {
    case Backend::Headless: return "headless";
    case Backend::Software: return "software";
    case Backend::Window: return "window";
  }
  return "?";
}

void EnterGameFolder() {
  static bool entered = false;
  if (entered) return;
  if (chdir(SORVANNE_GAME_DIR) != 0) {
    std::fprintf(stderr, "bench: no game folder at %s\n", SORVANNE_GAME_DIR);
    std::exit(1);
  }
  entered = true;
}

bool StartPlatform(Backend backend, std::string& error) {
  EnterGameFolder();
  if (backend == Backend::Window) {
    platform::UseWindow();
  } else {
    platform::HeadlessConfig config;
    config.logCalls = false;
    // The one setting that separates Software from Headless.
    config.renderEveryPass = backend == Backend::Software;
    platform::UseHeadless(config);
  }
  if (!StartLibrary()) {
    error = backend == Backend::Window ? "cannot open the window (no display? see stderr)"
                                       : "the platform did not start";
    return false;
  }
  return true;
}

bool StartGame(Backend backend, std::string& error) {
  if (!StartPlatform(backend, error)) return false;
  // A ship left by an earlier benchmark goes first, as the program has none.
  delete player;
  player = nullptr;
  if (!StartUp()) {
    error = "the ship could not be made";
    return false;
  }
  // LoadAssets loads the sounds only once per process; a fresh platform needs them again.
  if (platform::LiveSoundCount() < 1 + SoundAssetCount)
    for (const AssetFile& a : soundAssetFiles) *a.handle = LoadSoundFile(a.file, 3, -1);
  ClearTables();
  return true;
}

void RunPass(int heldKey) {
  BeginFramePass();
  // Set between the two halves of the pass, so that the key is down by the time FinishFramePass
  // runs.
  if (heldKey >= 0) keySnapshot[heldKey] = 1;
  FinishFramePass();
}

void KeepShipInPlay() {
  if (lives < 6) lives = 6;
  player->dead = 0;
  player->hit = 0;
  player->hitTimer = 0;
}

int ActiveBullets() {
  int n = 0;
  for (const Enemy& e : enemies)
    for (const ShotGroup& g : e.groups)
      if (g.inUse == 1)
        for (const Bullet& b : g.bullets) n += b.active == 1;
  return n;
}

bool SpawnChild(const std::string& mode, Figures& figures, double& ms) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  // The child must not inherit the read end; the write end stays open across the exec, and its
  // number travels as text in argv.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string fdArg = std::to_string(fds[1]);
  char* argv[] = {const_cast<char*>("sorvanne_bench"), const_cast<char*>("--child"),
                  const_cast<char*>(mode.c_str()), const_cast<char*>(fdArg.c_str()), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  const int spawned = posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ);
  // Without this close the parent would hold a writer itself, and the read below would block
  // forever if the child died silently.
  close(fds[1]);
  // The reference keeps the array type, so sizeof covers all eight doubles; end of file or a short
  // read counts as no report.
  const bool reported = spawned == 0 && read(fds[0], figures, sizeof figures) == sizeof figures;
  // Taken before waitpid, so the child's shutdown is not in the time.
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  close(fds[0]);
  if (spawned == 0) waitpid(child, nullptr, 0);
  return reported;
}

void SendToParent(const Figures& figures) {
  if (parentPipe < 0) return;
  [[maybe_unused]] auto n = write(parentPipe, figures, sizeof figures);
  close(parentPipe);
  parentPipe = -1;
}

int RunChild(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string mode = argv[2];
  parentPipe = std::atoi(argv[3]);
  EnterGameFolder();
  if (mode == "whole-game") return RunWholeGameChild();
  const std::string startUp = "startup-";
  // "startup-software" passes on "software".
  if (mode.rfind(startUp, 0) == 0) return RunStartUpChild(mode.substr(startUp.size()));
  return 2;
}

}  // namespace bench
