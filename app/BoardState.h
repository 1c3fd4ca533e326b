// The pictures' places, sizes and stacking kept between runs (--remember): a small text file in the
// user's state folder, read with suspicion and written so that it is always whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

inline constexpr int kBoardPictures = 20;

// $XDG_STATE_HOME/picture-board/board, or ~/.local/state/picture-board/board when that is unset, empty or
// relative; empty when neither gives a place.
std::string BoardStatePath(const std::optional<std::string>& XdgStateHome, const std::optional<std::string>& Home);
std::string BoardStatePath();

std::string FormatBoardState(const TBoardState& State);
// The state a file holds, or nullopt with Error saying in a few words what is wrong: every picture exactly
// once, every number whole and in range, nothing else in the file.
std::optional<TBoardState> ParseBoardState(const std::string& Text, std::string& Error);

// Writes Bytes to Path through a file beside it that is renamed over it, making the folders above;
// false with Error when that cannot be done.
bool WriteFileWhole(const std::string& Path, const std::string& Bytes, std::string& Error);
