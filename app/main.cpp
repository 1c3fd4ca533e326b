// The program: one window with twenty picture buttons.
#include "app/Program.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/Forms.h"

int main() {
  TApplication application(CreateSdlBackend());
  StartUp();
  Application->Run();
  return 0;
}
