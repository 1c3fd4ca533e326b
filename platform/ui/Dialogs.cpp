/*
 * Shows a message box under the application's title, or nothing without an application.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Forms.h"

void ShowMessage(const std::string& Msg) {
  if (Application == nullptr) return;
  Application->Backend().ShowMessageBox(Application->Title(), Msg, false);
}
