// A screen reader's view of the program: its windows, the controls that tell a screen reader of
// themselves (TControl::AccessibleRole), the message box; the focus as it moves. Through the desktop's
// accessibility service where the desktop asks for one (Linux: AT-SPI, through ATK and its bridge,
// once the accessibility bus says it is enabled); nothing is loaded or connected otherwise.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/core/Application.h"

class TAccessibility {
 public:
  // After the first frame, asks the desktop whether a screen reader or another assistive program wants
  // the program's view, without waiting on the answer; connects when it does. What speaks to the
  // desktop's service is a module of its own (Linux: picture-board-atk.so), looked for in
  // ModuleFolders in turn.
  static void Install(TApplication& App, std::vector<std::string> ModuleFolders);
};
