// The program's start-up, up to the message loop.
#pragma once

#include <string>

#include "app/BoardOptions.h"

// Prepares the application object and creates the main window with its pictures, as Options ask.
void StartUp(const TBoardOptions& Options = {});

// A picture folder counts when it holds picture 1, in any letter case: an emptied one of the user's does
// not hide the installed pictures.
bool HoldsFirstPicture(const std::string& Folder);
