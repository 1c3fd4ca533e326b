// The program's start-up, up to the message loop.
#pragma once

// Prepares the application object and creates the main window with its pictures.
void StartUp();
