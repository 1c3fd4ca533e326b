#include "platform/ui/core/Dialogs.h"

#include "platform/ui/core/Application.h"

void ShowMessage(const std::string& Msg) {
  if (Application == nullptr) return;
  Application->MessageBox(Msg, false);
}
