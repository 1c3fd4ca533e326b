#include "app/Console.h"

void UseStartingConsole() {}
