// Joysticks and game controllers as switches: many switch interfaces for children are a USB joystick
// whose buttons are the switches.
#pragma once

#include <SDL.h>

#include <deque>
#include <map>

#include "platform/backend/Backend.h"

class TSdlSwitches {
 public:
  // Brings up SDL's game controllers (and joysticks); false with SDL's error where it cannot.
  bool Start();
  ~TSdlSwitches();

  // Takes the devices' own events: a device that comes is opened, one that goes is closed, a button
  // becomes a Switch event in Pending. False for any other event.
  bool Take(const SDL_Event& Event, std::deque<TBackendEvent>& Pending);
  bool Started() const { return FStarted; }

 private:
  void Open(int DeviceIndex);
  void Close(SDL_JoystickID Id);

  bool FStarted = false;
  // Each device once: as a game controller where SDL knows its layout, else as a joystick.
  std::map<SDL_JoystickID, SDL_GameController*> FControllers;
  std::map<SDL_JoystickID, SDL_Joystick*> FJoysticks;
};
