// The program's own text in and out: its arguments, and where its help and its mistakes go when it
// was started from a terminal.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8 (on Windows as the system holds them, in UTF-16,
// whatever the ANSI code page).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Linux: standard output and error as they are. Windows: a windowed program has no console of its own,
// so it writes to the one it was started from, if any, in UTF-8; output sent to a file or a pipe stays so.
void UseStartingConsole();
