// Temporary folders and generated picture files for the tests of the picture-set tool.
#pragma once

#include <vips/vips8>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "pb-pack-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    FPath = mkdtemp(buf.data());
  }
  ~TTempFolder() {
    std::error_code ec;
    fs::remove_all(FPath, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const fs::path& Path() const { return FPath; }
  fs::path operator/(const std::string& Name) const { return FPath / Name; }

 private:
  fs::path FPath;
};

inline std::string ReadBytes(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const fs::path& File, const std::string& Bytes) {
  std::ofstream(File, std::ios::binary) << Bytes;
}

// Every file of a folder with its bytes: two equal snapshots mean not a byte has changed.
inline std::map<std::string, std::string> Snapshot(const fs::path& Folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(Folder)) files[e.path().filename().string()] = ReadBytes(e.path());
  return files;
}

// A picture of one colour (0xRRGGBB) with an optional alpha, saved in the format its name ends in.
inline void SavePlain(const fs::path& File, int W, int H, uint32_t Rgb, int Alpha = -1) {
  std::vector<double> c = {double(Rgb >> 16 & 0xFF), double(Rgb >> 8 & 0xFF), double(Rgb & 0xFF)};
  if (Alpha >= 0) c.push_back(Alpha);
  vips::VImage img = vips::VImage::black(W, H, vips::VImage::option()->set("bands", static_cast<int>(c.size())))
                         .linear(std::vector<double>(c.size(), 1.0), c)
                         .cast(VIPS_FORMAT_UCHAR)
                         .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  img.write_to_file(File.c_str());
}

// The folders a set's files lie in: nothing of the tool's may be left beside the set after a run.
inline std::vector<std::string> EntriesOf(const fs::path& Folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
