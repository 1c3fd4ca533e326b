// A window of the desktop through SDL, and how its pixels reach the screen.
#pragma once

#include <memory>

#include "platform/backend/Backend.h"

struct TSdlShared;

// Brings SDL's video up on first use. On X11 the form may draw straight into the window's shared-memory
// image (DirectSurface); on Wayland the window is sized in points and its pixels go through SDL's renderer.
std::unique_ptr<IBackendWindow> CreateSdlWindow(std::shared_ptr<TSdlShared> Shared, const TWindowParams& Params);
