#include "pack/PackInputs.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "pack/NaturalOrder.h"
#include "pack/PackError.h"

namespace fs = std::filesystem;

bool HasPictureExtension(const fs::path& File) {
  static const char* const kExtensions[] = {".jpg", ".jpeg", ".jpe", ".png", ".gif", ".webp", ".tif", ".tiff",
                                            ".bmp", ".dib", ".heic", ".heif", ".avif", ".svg"};
  std::string ext = File.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find_if(std::begin(kExtensions), std::end(kExtensions),
                      [&ext](const char* e) { return ext == e; }) != std::end(kExtensions);
}

std::string NotAFileReason(const fs::file_status& Status) {
  switch (Status.type()) {
    case fs::file_type::fifo: return "a named pipe";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::directory: return "a folder";
    default: return "not a plain file";
  }
}

std::vector<fs::path> CollectInputs(const std::vector<std::string>& Names, std::vector<std::string>& Warnings) {
  std::vector<fs::path> inputs;
  for (const std::string& name : Names) {
    fs::path p(name);
    std::error_code ec;
    fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st)) {
      throw EPackError(name + ": " + (ec && ec != std::errc::no_such_file_or_directory
                                          ? ec.message()
                                          : std::string("no such file or folder")));
    }
    if (!fs::is_directory(st)) {
      // Reading a FIFO waits for a writer forever, a device never ends: only files hold pictures.
      if (!fs::is_regular_file(st)) throw EPackError(name + ": " + NotAFileReason(st) + ", not a picture file");
      inputs.push_back(p);
      continue;
    }
    std::vector<fs::path> found;
    fs::directory_iterator it(p, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path& f = it->path();
      std::error_code fec;
      if (f.filename().string().starts_with(".") || !HasPictureExtension(f) || !it->is_regular_file(fec)) continue;
      found.push_back(f);
    }
    if (ec) throw EPackError(name + ": cannot list the folder: " + ec.message());
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
      return NaturalLess(a.filename().string(), b.filename().string());
    });
    if (found.empty()) Warnings.push_back("the folder " + name + " holds no pictures");
    inputs.insert(inputs.end(), found.begin(), found.end());
  }
  return inputs;
}
