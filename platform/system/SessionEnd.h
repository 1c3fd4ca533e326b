// Work that must be done before the system ends the process without waiting for the loop: Windows ends a
// program as soon as its window has been told that the session ends (a log-off, a shut-down). The program
// keeps in it only what must not be lost; it runs on the thread that is told, at once.
#pragma once

#include <functional>

// Replaces the work; an empty one leaves none.
void SetSessionEndWork(std::function<void()> Work);
// Does the work once: the session does not end twice.
void DoSessionEndWork();
