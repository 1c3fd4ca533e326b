// Where the program's own text (its help, its mistakes) goes when it was started from a terminal.
#pragma once

// Linux: standard output and error as they are. Windows: a windowed program has no console of its own,
// so it writes to the one it was started from, if any, in UTF-8; output sent to a file or a pipe stays so.
void UseStartingConsole();
