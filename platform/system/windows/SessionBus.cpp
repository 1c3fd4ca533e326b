#include "platform/system/SessionBus.h"

bool SessionBusSocketThere() { return false; }
