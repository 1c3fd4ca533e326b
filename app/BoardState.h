// The pictures' places, sizes and stacking kept between runs (--remember): a small text file in the
// user's state folder, read with suspicion and written so that it is always whole.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/pictures/SetNames.h"
#include "platform/graphics/Types.h"

struct TPicturePlace {
  int Number = 0;  // the picture, 1 to 20
  TRect Bounds;    // in the board's client area
  bool operator==(const TPicturePlace&) const = default;
};

struct TBoardState {
  std::string Folder;                 // the picture folder the places belong to
  std::vector<TPicturePlace> Places;  // every picture once, the bottom of the stack first
  bool operator==(const TBoardState&) const = default;
};


// $XDG_STATE_HOME/picture-board/board, or ~/.local/state/picture-board/board when that is unset, empty or
// relative; empty when neither gives a place.
std::string BoardStatePath(const std::optional<std::string>& XdgStateHome, const std::optional<std::string>& Home);
// The same from this process's environment; on Windows %LOCALAPPDATA%\picture-board\board.
std::string BoardStatePath();

std::string FormatBoardState(const TBoardState& State);
// The state a file holds, or nullopt with Error saying in a few words what is wrong: every picture exactly
// once, every number whole and in range, nothing else in the file.
std::optional<TBoardState> ParseBoardState(const std::string& Text, std::string& Error);

// One board at a time keeps its places in a file: a lock on Path.lock beside it (flock; on Windows a lock
// of the whole file), made
// with the folders above it, held while this lives. The file itself cannot carry the lock, as every
// write puts a new file in its place.
class TBoardStateLock {
 public:
  // Null when the lock cannot be had, with Busy set when another board holds it, else Error.
  static std::unique_ptr<TBoardStateLock> Take(const std::string& Path, bool& Busy, std::string& Error);
  ~TBoardStateLock();
  TBoardStateLock(const TBoardStateLock&) = delete;
  TBoardStateLock& operator=(const TBoardStateLock&) = delete;

 private:
  explicit TBoardStateLock(intptr_t Handle) : FHandle(Handle) {}
  intptr_t FHandle;  // the system's handle of the open lock file
};

// Removes what writes cut short left beside Path (Path.new-XXXXXX): this user's plain files only. Call
// it holding the lock, so that no other board's write is under way.
void RemoveWriteLeftovers(const std::string& Path);

// Moves a plain file that cannot be used out of the way, to Path.damaged (or Path.damaged-2 ...), never
// over another file. The new name, or empty with Error.
std::string SetAside(const std::string& Path, std::string& Error);
// The N-th name SetAside tries: Path.damaged, then Path.damaged-2 ...
std::string AsideName(const std::string& Path, int N);

// Writes Bytes to Path through a file beside it that is renamed over it, making the folders above;
// false with Error when that cannot be done.
bool WriteFileWhole(const std::string& Path, const std::string& Bytes, std::string& Error);

// The board's kept places (--remember), all in one place: the file locked for this board alone, read with
// suspicion, written whole. What goes wrong is said in one line each, as the texts it hands back.
class TKeptPlaces {
 public:
  // The file for this board, with what writes cut short left beside it removed; null, with Why, when
  // there is none to be had: no absolute home folder, another board holds it, no folder can be made.
  static std::unique_ptr<TKeptPlaces> Take(std::string& Why);

  // The places kept for the pictures of Folder; none on the first run. A file that cannot be trusted is
  // set aside and Why says so; when even that cannot be done, GiveUp is set as well: nothing is to be
  // written this run. Places kept for another folder are left to be written over, and Why says so.
  std::optional<TBoardState> Read(const std::string& Folder, std::string& Why, bool& GiveUp);
  // False with Why when the file cannot be written.
  bool Write(const TBoardState& State, std::string& Why);

  const std::string& Path() const { return FPath; }

 private:
  TKeptPlaces(std::string Path, std::unique_ptr<TBoardStateLock> Lock) : FPath(std::move(Path)), FLock(std::move(Lock)) {}
  std::string FPath;
  std::unique_ptr<TBoardStateLock> FLock;
};
