// What the parent chose on the command line: one record from there to the main window, which gets it
// when it is made.
#pragma once

#include <optional>
#include <string>

struct TBoardOptions {
  std::optional<std::string> Images;  // --images DIR; the last one given counts
  bool FullScreen = false;
  std::optional<double> Scale;  // --scale S: device pixels per logical pixel; without it the desktop's
  bool Lock = false;            // --lock: the window system's close does nothing, F11 is off, the held way out
  bool Raise = false;           // --raise: a pressed picture comes to the top
  bool Remember = false;        // --remember: the pictures' places are kept between runs
  bool Quiet = false;           // --quiet: the pictures' sounds are not played
};
