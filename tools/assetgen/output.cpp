/*
 * Places each name under the output root, makes its folder, calls the matching writer and tallies
 * the result in atomics, since threads share one Output.
 */
#include "output.h"

#include <cstdio>

std::string Output::PathOf(const std::string& name) {
  std::filesystem::path p = root / name;
  std::error_code ignored;  // families run side by side and may make a folder at once
  std::filesystem::create_directories(p.parent_path(), ignored);
  return p.string();
}

// A failure is never cleared, so one bad file makes main return 1.
void Output::Count(bool ok) {
  if (ok)
    ++written;
  else
    failed = true;
}

void Output::Png(const std::string& name, const art::Canvas& c, art::Kind kind) {
  Count(art::WritePng(PathOf(name), c, kind));
}

void Output::Jpeg(const std::string& name, const art::Canvas& c, int quality) {
  Count(art::WriteJpeg(PathOf(name), c, quality));
}

void Output::Wav(const std::string& name, const sfx::Buffer& b) {
  Count(sfx::WriteWav(PathOf(name), b));
}

void Output::Midi(const std::string& name, const music::Song& s) {
  Count(music::WriteMidi(PathOf(name), s));
}
