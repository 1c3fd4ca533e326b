// The options a parent can keep: the settings file, and the one way an option's value is read, which
// the command line shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/BoardOptions.h"

// Sets the option named Name (its long name without dashes) from Value. Shown is how the mistake names
// the option ("--scale" on the command line, "scale" in the file). Returns the mistake, or "" when
// the value was taken. A switch (lock, raise ...) takes yes/no, true/false, on/off or 1/0.
std::string SetOption(TBoardOptions& Options, const std::string& Name, const std::string& Value,
                      const std::string& Shown);
// Whether Name is an option that takes a value on the command line (not a switch).
bool OptionTakesValue(const std::string& Name);

// A list of keys by name, "space,enter" (letters, digits, space, enter, tab, backspace, the arrows,
// page-up, page-down, insert, delete, end, f1 to f24 but f11); nullopt for a name not known.
std::optional<std::vector<uint16_t>> ParseKeyList(const std::string& Text);

// The settings file's text applied to Options: "key = value", one a line; blank lines and lines
// starting with '#' are skipped. Each bad line is named in Mistakes ("FILE:LINE: what is wrong") and
// skipped; the options stay as they were before it.
void ApplySettingsText(TBoardOptions& Options, const std::string& Text, std::vector<std::string>& Mistakes,
                       const std::string& FileName);

// Where the settings file is: $XDG_CONFIG_HOME/picture-board/settings, else
// $HOME/.config/picture-board/settings (Windows: %APPDATA%\picture-board\settings); "" without either.
std::string SettingsPath(const std::optional<std::string>& ConfigHome, const std::optional<std::string>& Home);
std::string SettingsPath();

// The file's settings over the defaults. No file is no mistake; a file that cannot be read, or is
// larger than a settings file can be, is one.
TBoardOptions LoadSettings(const std::string& Path, std::vector<std::string>& Mistakes);

inline constexpr int64_t kMaxSettingsBytes = 64 * 1024;

// The mistakes as standard error shows them: the first kShownMistakes, each cut to kShownMistakeBytes
// (a whole character at a time) with its control characters shown as '?', then how many more there
// were; a file that is no settings at all (a picture saved under the name) is not printed whole.
inline constexpr size_t kShownMistakes = 10;
inline constexpr size_t kShownMistakeBytes = 200;
std::vector<std::string> MistakesToShow(const std::vector<std::string>& Mistakes);
