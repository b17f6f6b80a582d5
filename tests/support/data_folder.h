// A scratch folder, entered, holding tiny copies of the files the game loads:
// the handles come out valid and the call log names real files.
#pragma once

#include <string>

#include "shell/assets.h"
#include "support/files.h"

// The ship's own files, loaded by the player code rather than the tables.
inline const char* const shipImageFiles[] = {
    "img/player/player0.png", "img/player/player1.png", "img/player/shot0.png",
    "img/player/shot1.png",   "img/player/powerR.png",  "img/player/powerY.png",
    "img/player/powerG.png",  "img/player/powerB.png",  "img/player/hpLogo.png",
};
inline const char* const shipShotSound = "sound/shoot2.wav";

class DataFolder {
 public:
  DataFolder() { folder_.Enter(); }

  // Files under their names as the game gives them, relative to the folder.
  void Image(const std::string& file, int width = 8, int height = 8) {
    WritePlainImage(folder_ / file, width, height);
  }
  void Sound(const std::string& file, int ms) { WriteSilentWav(folder_ / file, ms); }

  // Every image and sound of the tables and the ship's own, images 8x8.
  void EveryGameFile(int soundMs) {
    for (const AssetFile& a : imageAssetFiles) Image(a.file);
    for (const char* f : shipImageFiles) Image(f);
    for (const AssetFile& a : soundAssetFiles) Sound(a.file, soundMs);
    Sound(shipShotSound, soundMs);
  }

  const ScratchFolder& folder() const { return folder_; }

 private:
  ScratchFolder folder_;
};
