// The backend that drives real windows of the desktop's window system.
#pragma once

#include <memory>

#include "platform/backend/Backend.h"

// The display is opened on first use, so creating the backend never fails; an unusable display raises
// Exception from the first call that needs it. Windows must be destroyed before the backend.
std::unique_ptr<IBackend> CreateSdlBackend();
