/*
 * Expands the names into one picture list, stopping at the first name that cannot be used.
 * CollectInputs takes a plain file as it is and hands a folder to ScanFolder, which appends that
 * folder's sorted pictures, so the names decide the order of the groups. What the folders held
 * besides gathers in two lists shared by all of them, each giving at most one warning after the
 * last name. Nothing removes duplicates: a file named twice is listed twice.
 */
#include "pack/PackInputs.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "pack/NaturalOrder.h"
#include "pack/PackError.h"
#include "platform/system/Translate.h"

namespace fs = std::filesystem;

const TPictureSuffixes& DefaultPictureSuffixes() {
  static const TPictureSuffixes suffixes = {".jpg", ".jpeg", ".jpe", ".png", ".gif", ".webp", ".tif", ".tiff",
                                            ".bmp", ".dib", ".heic", ".heif", ".avif", ".svg"};
  return suffixes;
}

const TPictureSuffixes& SoundSuffixes() {
  static const TPictureSuffixes suffixes = {".wav", ".ogg", ".oga", ".opus", ".mp3", ".flac", ".aiff", ".aif"};
  return suffixes;
}

bool HasPictureSuffix(const fs::path& File, const TPictureSuffixes& Suffixes) {
  // A file called just ".jpg" has no extension by the library's rules, so it matches nothing.
  std::string ext = File.extension().string();
  // tolower is undefined for negative values other than EOF, so the bytes of non-ASCII names must
  // come in as unsigned char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return !ext.empty() && Suffixes.count(ext) != 0;
}

std::string NotAFileReason(const fs::file_status& Status) {
  switch (Status.type()) {
    case fs::file_type::fifo: return Tr("a named pipe");
    case fs::file_type::character: return Tr("a character device");
    case fs::file_type::block: return Tr("a block device");
    case fs::file_type::socket: return Tr("a socket");
    case fs::file_type::directory: return Tr("a folder");
    default: return Tr("not a plain file");
  }
}

std::string SomeNames(const std::vector<std::string>& Names, size_t Shown) {
  std::string out;
  for (size_t i = 0; i < Names.size() && i < Shown; ++i) out += (i ? ", " : "") + Names[i];
  // Seven names with Shown at 5 end in " and 2 more".
  if (Names.size() > Shown) out += Fill(Tr(" and {} more"), {std::to_string(Names.size() - Shown)});
  return out;
}

namespace {

bool Hidden(const fs::path& P) { return P.filename().string().starts_with("."); }

// The pictures of one folder given on the command line, and what it held besides.
void ScanFolder(const std::string& Name, const TPictureSuffixes& Suffixes, bool Recursive, TInputList& Out,
                std::vector<std::string>& NotPictures, std::vector<std::string>& Folders) {
  const fs::path top(Name);
  std::vector<std::pair<std::string, fs::path>> found;  // path from the folder given, and the file
  std::error_code ec;
  // A folder that cannot be opened sets ec, as does a later step that fails; both end the loop and
  // reach the throw below it. With these options the walk does not enter links to folders.
  fs::recursive_directory_iterator it(top, fs::directory_options::none, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& f = it->path();
    // Kept apart from ec, so that one entry whose type cannot be read does not end the walk.
    std::error_code fec;
    const bool folder = it->is_directory(fec);
    if (Hidden(f)) {
      // Without this the walk would enter the hidden folder and take files there whose own names
      // have no dot in front.
      if (folder) it.disable_recursion_pending();
      continue;
    }
    const std::string relative = f.lexically_relative(top).string();
    if (folder) {
      if (!Recursive) {
        Folders.push_back(f.string());
        it.disable_recursion_pending();
      }
      continue;
    }
    if (!it->is_regular_file(fec) || !HasPictureSuffix(f, Suffixes)) {
      // A recording beside its photo is the photo's sound, not something left out.
      if (!HasPictureSuffix(f, SoundSuffixes())) NotPictures.push_back(f.string());
      continue;
    }
    found.emplace_back(relative, f);
  }
  if (ec) throw EPackError(Fill(Tr("{}: cannot list the folder: {}"), {Name, ec.message()}));
  // Directories are read in no particular order; sorting only this folder's files keeps the groups
  // in the order given.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return NaturalLess(a.first, b.first); });
  if (found.empty()) Out.Warnings.push_back(Fill(Tr("the folder {} holds no pictures"), {Name}));
  for (auto& [relative, file] : found) Out.Pictures.push_back(std::move(file));
}

}  // namespace

TInputList CollectInputs(const std::vector<std::string>& Names, const TPictureSuffixes& Suffixes, bool Recursive) {
  TInputList out;
  std::vector<std::string> notPictures, folders;
  for (const std::string& name : Names) {
    fs::path p(name);
    std::error_code ec;
    fs::file_status st = fs::status(p, ec);
    // A missing name gets the translated wording whether or not status reports it through ec;
    // other failures keep the system's own message.
    if (ec || !fs::exists(st)) {
      throw EPackError(name + ": " + (ec && ec != std::errc::no_such_file_or_directory
                                          ? ec.message()
                                          : std::string(Tr("no such file or folder"))));
    }
    if (!fs::is_directory(st)) {
      // Reading a FIFO waits for a writer forever, a device never ends: only files hold pictures.
      if (!fs::is_regular_file(st)) throw EPackError(Fill(Tr("{}: {}, not a picture file"), {name, NotAFileReason(st)}));
      // The ending is not looked at here: Suffixes only filters what folders hold.
      out.Pictures.push_back(p);
      continue;
    }
    ScanFolder(name, Suffixes, Recursive, out, notPictures, folders);
  }
  // SomeNames shows only the first few, so names from all folders are sorted together before it
  // cuts the list.
  std::sort(notPictures.begin(), notPictures.end(), NaturalLess);
  std::sort(folders.begin(), folders.end(), NaturalLess);
  if (!notPictures.empty())
    out.Warnings.push_back(Fill(TrN("skipped {} file that is not a picture: {}", "skipped {} files that are not pictures: {}",
                                    notPictures.size()),
                                {std::to_string(notPictures.size()), SomeNames(notPictures)}));
  if (!folders.empty())
    out.Warnings.push_back(Fill(TrN("skipped {} folder (--recursive takes them): {}",
                                    "skipped {} folders (--recursive takes them): {}", folders.size()),
                                {std::to_string(folders.size()), SomeNames(folders)}));
  return out;
}
