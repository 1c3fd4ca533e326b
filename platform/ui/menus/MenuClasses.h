// The menus' classes for form descriptions. The streaming layer lies below the menus and knows none
// of them: the menus publish their own tables and register them with its class registry.
#pragma once

#include "platform/ui/streaming/Streaming.h"

// The table of TPopupMenu, a component a description may hold and controls may name; its items are
// written inside it.
const TClassInfo& PopupMenuClassInfo();
// The table of TMenuItem: an item of a popup menu, written inside the menu or the item it belongs to.
const TClassInfo& MenuItemClassInfo();

// Makes TPopupMenu and TMenuItem known to form descriptions. A program (or test) that reads or writes
// menus calls it once before; calling it again changes nothing.
void RegisterMenuClasses();
