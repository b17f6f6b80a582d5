// sorvanne-assetgen DIR: writes every image, sound and tune the game reads into DIR.
#include <cstdio>

#include "output.h"
#include "parallel.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sorvanne-assetgen GAME_DIR\n");
    return 2;
  }
  using Family = void (*)(Output&);
  static const Family families[] = {MakeBackdrops, MakeBackgrounds, MakeFrameArt, MakeTexts,
                                    MakeShip,      MakeEnemies,     MakeBullets,  MakeExplosions,
                                    MakeSounds,    MakeMusic};
  constexpr int n = sizeof families / sizeof families[0];
  // Each family writes files of its own from fixed seeds, so running them side by side
  // changes no byte.
  Output out(argv[1]);
  ParallelFor(n, [&](int i) { families[i](out); });
  if (out.failed) return 1;
  std::printf("assetgen: %d files in %s\n", out.written.load(), argv[1]);
  return 0;
}
