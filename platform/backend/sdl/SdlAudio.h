// The sound output through SDL's audio: one clip at a time, mixed by nothing, started at once.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/Backend.h"

// Starts SDL's audio and opens the default device; null with Error when there is none.
std::unique_ptr<IAudioOutput> OpenSdlAudio(std::string& Error);
