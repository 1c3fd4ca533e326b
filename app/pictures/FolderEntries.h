// A folder's entries as the operating system lists them.
#pragma once

#include <functional>
#include <optional>
#include <string>

// Calls Each with every name in Folder (not "." and "..") and whether it is a folder, links followed;
// nothing when the folder cannot be read.
void ListFolder(const std::string& Folder, const std::function<void(std::string Name, bool IsFolder)>& Each);

// Whether Path is there and is no folder, links followed.
bool IsOpenableFile(const std::string& Path);

// The folder the user's own data belongs in, as the environment says: XDG_DATA_HOME on Linux, %APPDATA%
// on Windows. (The home folder is HomeFromEnvironment, PictureFolder.h.)
std::optional<std::string> DataHomeFromEnvironment();

// The folder the user's own state belongs in: XDG_STATE_HOME on Linux, %LOCALAPPDATA% on Windows.
std::optional<std::string> StateHomeFromEnvironment();

// The folder the user's own settings belong in: XDG_CONFIG_HOME on Linux, %APPDATA% on Windows.
std::optional<std::string> ConfigHomeFromEnvironment();
