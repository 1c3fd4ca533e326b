#include "platform/backend/sdl/SdlSwitches.h"

bool TSdlSwitches::Start() {
  if (FStarted) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  FStarted = true;
  // Devices there at the start come as SDL_JOYDEVICEADDED events too.
  return true;
}

TSdlSwitches::~TSdlSwitches() {
  for (auto& [id, c] : FControllers) SDL_GameControllerClose(c);
  for (auto& [id, j] : FJoysticks) SDL_JoystickClose(j);
  if (FStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void TSdlSwitches::Open(int DeviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(DeviceIndex);
  if (id < 0 || FControllers.count(id) || FJoysticks.count(id)) return;
  if (SDL_IsGameController(DeviceIndex)) {
    if (SDL_GameController* c = SDL_GameControllerOpen(DeviceIndex)) FControllers[id] = c;
  } else if (SDL_Joystick* j = SDL_JoystickOpen(DeviceIndex)) {
    FJoysticks[id] = j;
  }
}

void TSdlSwitches::Close(SDL_JoystickID Id) {
  if (auto c = FControllers.find(Id); c != FControllers.end()) {
    SDL_GameControllerClose(c->second);
    FControllers.erase(c);
  }
  if (auto j = FJoysticks.find(Id); j != FJoysticks.end()) {
    SDL_JoystickClose(j->second);
    FJoysticks.erase(j);
  }
}

bool TSdlSwitches::Take(const SDL_Event& Event, std::deque<TBackendEvent>& Pending) {
  if (!FStarted) return false;
  TBackendEvent out;
  switch (Event.type) {
    case SDL_JOYDEVICEADDED: Open(Event.jdevice.which); return true;
    case SDL_JOYDEVICEREMOVED: Close(Event.jdevice.which); return true;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_CONTROLLERAXISMOTION: return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      // A game controller's buttons come as its own events, in its layout.
      if (FControllers.count(Event.jbutton.which)) return true;
      out.Kind = Event.type == SDL_JOYBUTTONDOWN ? TBackendEventKind::SwitchDown : TBackendEventKind::SwitchUp;
      out.Switch = Event.jbutton.button;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      out.Kind = Event.type == SDL_CONTROLLERBUTTONDOWN ? TBackendEventKind::SwitchDown : TBackendEventKind::SwitchUp;
      out.Switch = Event.cbutton.button;
      break;
    default: return false;
  }
  Pending.push_back(out);
  return true;
}
