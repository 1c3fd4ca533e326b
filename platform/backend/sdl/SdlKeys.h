// Translation of SDL's key and modifier codes into the platform's virtual keys and modifier bits.
#pragma once

#include <SDL.h>

#include <cstdint>

// 0 for keys the platform has no virtual key for.
uint16_t VirtualKeyFromSdl(const SDL_Keysym& Key);

uint32_t ModifiersFromSdl(uint16_t Mod);
