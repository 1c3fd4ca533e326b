#include "app/BoardState.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include "app/pictures/FolderEntries.h"
#include "app/pictures/PictureFolder.h"
#include "app/pictures/Utf8Path.h"
#include "platform/system/FileReader.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

namespace fs = std::filesystem;

namespace {

// Version 1 wrote the folder as it is, so a newline in its name could not be read back.
constexpr const char* kHeaderV1 = "picture-board board 1";
constexpr const char* kHeader = "picture-board board 2";
// Far beyond any screen, yet small enough that no sum of them overflows.
constexpr int kMaxCoordinate = 100000;
constexpr int kMaxSide = 100000;

bool ParseInt(const std::string& Text, int Min, int Max, int& Out) {
  const char* end = Text.data() + Text.size();
  const auto [ptr, ec] = std::from_chars(Text.data(), end, Out);
  return ec == std::errc() && ptr == end && Out >= Min && Out <= Max;
}

// The folder on one line: backslash, newline and carriage return written as \\, \n and \r.
std::string EscapeLine(const std::string& Text) {
  std::string out;
  for (const char c : Text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::optional<std::string> UnescapeLine(const std::string& Text) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\\') {
      out += Text[i];
      continue;
    }
    if (++i == Text.size()) return std::nullopt;
    switch (Text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::string BoardStatePath(const std::optional<std::string>& XdgStateHome, const std::optional<std::string>& Home) {
  return BaseDirectoryFile(XdgStateHome, Home, ".local/state", "picture-board/board");
}

std::string BoardStatePath() { return BoardStatePath(StateHomeFromEnvironment(), HomeFromEnvironment()); }

std::string AsideName(const std::string& Path, int N) {
  std::string aside = Path + ".damaged";
  if (N > 1) {
    aside += '-';
    aside += std::to_string(N);
  }
  return aside;
}

std::string FormatBoardState(const TBoardState& State) {
  std::string out = std::string(kHeader) + "\nfolder " + EscapeLine(State.Folder) + "\n";
  for (const TPicturePlace& p : State.Places) {
    out += std::to_string(p.Number) + " " + std::to_string(p.Bounds.Left) + " " + std::to_string(p.Bounds.Top) + " " +
           std::to_string(p.Bounds.Width()) + " " + std::to_string(p.Bounds.Height()) + "\n";
  }
  return out;
}

std::optional<TBoardState> ParseBoardState(const std::string& Text, std::string& Error) {
  auto fail = [&Error](std::string Why) {
    Error = std::move(Why);
    return std::nullopt;
  };
  if (Text.empty() || Text.back() != '\n') return fail(Tr("it is cut short"));
  std::istringstream in(Text);
  std::string line;
  if (!std::getline(in, line) || (line != kHeader && line != kHeaderV1)) return fail(Tr("it is not a board's file"));
  const bool escaped = line == kHeader;
  if (!std::getline(in, line) || line.rfind("folder ", 0) != 0 || line.size() == 7)
    return fail(Tr("it names no folder"));
  TBoardState state;
  const std::optional<std::string> folder = escaped ? UnescapeLine(line.substr(7)) : line.substr(7);
  if (!folder) return fail(Tr("it names no folder"));
  state.Folder = *folder;
  std::set<int> seen;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string f[6];
    int n = 0;
    while (n < 6 && fields >> f[n]) ++n;
    if (n != 5) return fail(Tr("a line is not a picture's place"));
    TPicturePlace p;
    int left = 0, top = 0, width = 0, height = 0;
    if (!ParseInt(f[0], 1, kSetPictures, p.Number) || !ParseInt(f[1], -kMaxCoordinate, kMaxCoordinate, left) ||
        !ParseInt(f[2], -kMaxCoordinate, kMaxCoordinate, top) || !ParseInt(f[3], 1, kMaxSide, width) ||
        !ParseInt(f[4], 1, kMaxSide, height))
      return fail(Tr("a number is out of range"));
    if (!seen.insert(p.Number).second) return fail(Tr("a picture is named twice"));
    p.Bounds = {left, top, left + width, top + height};
    state.Places.push_back(p);
  }
  if (state.Places.size() != kSetPictures) return fail(Tr("it does not hold every picture"));
  return state;
}


std::unique_ptr<TKeptPlaces> TKeptPlaces::Take(std::string& Why) {
  std::string path = BoardStatePath();
  if (path.empty()) {
    Why = Tr("--remember: no place to keep the pictures' places (HOME is not set or not an absolute path)");
    return nullptr;
  }
  bool busy = false;
  std::string error;
  std::unique_ptr<TBoardStateLock> lock = TBoardStateLock::Take(path, busy, error);
  if (!lock) {
    Why = busy ? Fill(Tr("another board keeps its pictures' places in {}; this one does not remember them"), {path})
               : Fill(Tr("cannot keep the pictures' places in {}: {}"), {path, error});
    return nullptr;
  }
  RemoveWriteLeftovers(path);
  return std::unique_ptr<TKeptPlaces>(new TKeptPlaces(std::move(path), std::move(lock)));
}

std::optional<TBoardState> TKeptPlaces::Read(const std::string& Folder, std::string& Why, bool& GiveUp) {
  GiveUp = false;
  std::error_code missing;
  if (fs::symlink_status(Utf8Path(FPath), missing).type() == fs::file_type::not_found) return std::nullopt;  // the first run
  std::string error;
  std::optional<TBoardState> state;
  try {
    // A board's file is a few hundred bytes of a plain file; anything else is not ours.
    const TFileReader reader(FPath, 64 * 1024);
    std::string text(static_cast<size_t>(reader.Size()), '\0');
    text.resize(static_cast<size_t>(reader.ReadAt(0, text.data(), text.size())));
    state = ParseBoardState(text, error);
  } catch (const EFOpenError& e) {
    error = e.Message();
  }
  if (!error.empty()) {
    // Kept for whoever wants to look at it; the board starts a file of its own.
    std::string why;
    const std::string aside = SetAside(FPath, why);
    GiveUp = aside.empty();
    Why = GiveUp ? Fill(Tr("{} not used: {}; the pictures' places are not kept"), {FPath, error})
                 : Fill(Tr("{} not used: {}; it is kept as {}"), {FPath, error, aside});
    return std::nullopt;
  }
  if (state->Folder != Folder) {
    Why = Fill(Tr("{} not used: {}"), {FPath, Fill(Tr("it is for the pictures in {}"), {state->Folder})});
    return std::nullopt;
  }
  return state;
}

bool TKeptPlaces::Write(const TBoardState& State, std::string& Why) {
  std::string error;
  if (WriteFileWhole(FPath, FormatBoardState(State), error)) return true;
  Why = Fill(Tr("cannot keep the pictures' places in {}: {}"), {FPath, error});
  return false;
}
