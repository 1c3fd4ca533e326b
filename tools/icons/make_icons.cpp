// Build-time tool: writes the program's icon as FOLDER/<size>x<size>/apps/NAME.png for each size given,
// the layout of the desktop's hicolor icon theme.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "app/MainIcon.h"
#include "tools/icons/IconPng.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FOLDER NAME SIZE...\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    for (int i = 3; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      const std::string sized = std::to_string(size) + "x" + std::to_string(size);
      std::filesystem::create_directories(folder / sized / "apps");
      WriteIconPng(MainIconImage(size), (folder / sized / "apps" / (std::string(argv[2]) + ".png")).string());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
