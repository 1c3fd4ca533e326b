// The program's start-up, up to the message loop.
#pragma once

#include <optional>
#include <string>

struct TStartOptions {
  std::optional<std::string> Images;  // the picture folder given on the command line
  bool FullScreen = false;
  std::optional<double> Scale;  // device pixels per logical pixel; without it the desktop's, or full screen's
  bool Lock = false;
  bool Raise = false;
  bool Remember = false;
  bool Quiet = false;
};

struct TCommandLine;
// What the command line asks of the start-up.
TStartOptions StartOptionsOf(const TCommandLine& CommandLine);

// Prepares the application object and creates the main window with its pictures.
void StartUp(const TStartOptions& Options = {});

// A picture folder counts when it holds picture 1, in any letter case: an emptied one of the user's does
// not hide the installed pictures.
bool HoldsFirstPicture(const std::string& Folder);
