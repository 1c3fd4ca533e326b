// The program's form descriptions as text, compiled in from the .form files beside their units.
#pragma once

// Unit1.form: the main window.
extern const char* const kUnit1Form;
