// The backend that drives real windows of the desktop's window system.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/Backend.h"

// The display is opened on first use, so creating the backend never fails; an unusable display raises
// Exception from the first call that needs it. Windows must be destroyed before the backend.
// ApplicationId names the program to the window system (X11 WM_CLASS, Wayland app_id), so that docks and
// shells match its windows to its desktop entry; empty leaves SDL's default, the executable's name.
std::unique_ptr<IBackend> CreateSdlBackend(const std::string& ApplicationId = {});
