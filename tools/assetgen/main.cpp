// Placeholder until the data generator lands: makes the folders only.
#include <filesystem>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out / "img/enemy");
  std::filesystem::create_directories(out / "img/player");
  std::filesystem::create_directories(out / "sound");
  return 0;
}
