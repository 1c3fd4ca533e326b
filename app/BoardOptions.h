// What the parent chose, in the settings file and on the command line: one record from there to the
// main window, which gets it when it is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/VirtualKeys.h"

// Switch scanning: off, a highlight that moves by itself (one switch), or one moved by a switch (two).
enum class TScanMode : uint8_t { Off, Auto, Step };

struct TBoardOptions {
  std::optional<std::string> Images;  // --images DIR; the last one given counts
  bool FullScreen = false;
  std::optional<double> Scale;  // --scale S: device pixels per logical pixel; without it the desktop's
  bool Lock = false;            // --lock: the window system's close does nothing, F11 is off, the held way out
  bool Raise = false;           // --raise: a pressed picture comes to the top
  bool Remember = false;        // --remember: the pictures' places are kept between runs
  bool Quiet = false;           // --quiet: the pictures' sounds are not played

  TScanMode Scan = TScanMode::Off;  // --scan auto|step
  double ScanTime = 1.5;            // --scan-time S: seconds the highlight stays on a picture
  std::vector<uint16_t> SelectKeys{VK_SPACE, VK_RETURN};  // --switch-keys SELECT[:MOVE]
  std::vector<uint16_t> MoveKeys{VK_TAB};
  double Accept = 0;       // --accept S: a switch counts once held this long
  // --debounce S: a press this soon after the last one is ignored; switches 0.3 s without it, touches
  // and clicks only with it (a board without switches stays as quick as it was).
  std::optional<double> Debounce;
  bool ScanSpeak = false;  // --scan-speak: the highlighted picture's sound plays as the highlight reaches it
  std::optional<double> Dwell;  // --dwell S: a pointer resting this long on a picture presses it
  int DwellRadius = 20;         // --dwell-radius PX: logical pixels the pointer may wander while it rests
  double Hold = 0;              // --hold S: a touch or click counts only once held this long
};
