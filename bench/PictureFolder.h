// A folder that holds the default picture pack as if the program lay there; made once, gone at exit.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class TPictureFolder {
 public:
  TPictureFolder() : FDir(std::filesystem::temp_directory_path() / ("pb-bench-" + std::to_string(::getpid()))) {
    namespace fs = std::filesystem;
    fs::create_directories(FDir / "images");
    for (int n = 1; n <= 20; ++n) {
      const std::string file = std::to_string(n) + ".bmp";
      fs::copy_file(fs::path(PB_SOURCE_DIR) / "images" / file, FDir / "images" / file,
                    fs::copy_options::overwrite_existing);
    }
  }
  ~TPictureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FDir, ignored);
  }
  TPictureFolder(const TPictureFolder&) = delete;
  TPictureFolder& operator=(const TPictureFolder&) = delete;

  std::string ExeName() const { return (FDir / "picture-board").string(); }

  static const TPictureFolder& Get() {
    static const TPictureFolder folder;
    return folder;
  }

 private:
  std::filesystem::path FDir;
};
