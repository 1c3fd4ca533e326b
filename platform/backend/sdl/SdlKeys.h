// Translation of SDL's key and modifier codes into the platform's virtual keys and modifier bits.
#pragma once

#include <SDL.h>

#include <cstdint>

// 0 for keys the platform has no virtual key for.
uint16_t VirtualKeyFromSdl(const SDL_Keysym& Key);

uint32_t ModifiersFromSdl(uint16_t Mod);

// Shift, Ctrl, Alt, the logo keys and AltGr's mode switch: the keys SDL presses itself for those held as
// a window gets the keyboard.
bool IsModifierKey(SDL_Scancode Key);
