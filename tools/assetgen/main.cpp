// sorvanne-assetgen DIR: writes every image, sound and tune the game reads into DIR.
#include <cstdio>

#include "output.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sorvanne-assetgen GAME_DIR\n");
    return 2;
  }
  Output out{argv[1]};
  using Family = void (*)(Output&);
  static const Family families[] = {MakeBackdrops, MakeBackgrounds, MakeFrameArt, MakeTexts,
                                    MakeShip,      MakeEnemies,     MakeBullets,  MakeExplosions,
                                    MakeSounds,    MakeMusic};
  for (Family f : families) f(out);
  if (out.failed) return 1;
  std::printf("assetgen: %d files in %s\n", out.written, argv[1]);
  return 0;
}
