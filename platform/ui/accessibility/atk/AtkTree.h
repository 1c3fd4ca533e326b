// The program's windows as ATK objects, for AT-SPI's bridge and for the tests, which read the tree
// through ATK's own functions without a bus.
#pragma once

#include <atk/atk.h>

#include "platform/ui/core/Application.h"

// The application's root object (made on first asking, kept while App lives); it follows the
// application's forms, their controls, the focus and the message boxes from then on.
AtkObject* AccessibleRoot(TApplication& App);
