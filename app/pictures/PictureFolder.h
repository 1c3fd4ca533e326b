// Where the board's pictures come from: the first folder of a short list that exists, the whole set
// from that one folder; and a picture's file in it, whatever the case of its name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class TPictureSource : uint8_t { psGiven, psBesideProgram, psUser, psInstalled };

// What the choice depends on besides which folders exist; unset environment variables are nullopt.
struct TPictureFolderQuery {
  std::optional<std::string> Given;  // from the command line
  std::string ExeName;               // full path of the executable
  std::optional<std::string> XdgDataHome;
  std::optional<std::string> Home;
};

struct TPictureFolder {
  TPictureSource Source = TPictureSource::psBesideProgram;
  std::string Path;
};

// The home folder: HOME, or without it the user database's; on Windows %USERPROFILE%.
std::optional<std::string> HomeFromEnvironment();

// The user's own picture folder, $XDG_DATA_HOME/picture-board/images or, when that is unset, empty or
// relative (which the base directory rules say to ignore), ~/.local/share/picture-board/images.
// Empty when neither variable gives a place: a relative home folder is ignored too.
std::string UserPictureFolder(const std::optional<std::string>& XdgDataHome, const std::optional<std::string>& Home);
// The same from this process's environment, as PictureFolderQuery reads it (on Windows under %APPDATA%).
std::string UserPictureFolder();

// The folders in the order they are tried. A given folder stands alone: nothing else is tried.
std::vector<TPictureFolder> PictureFolderCandidates(const TPictureFolderQuery& Query);

// The first candidate for which IsFolder holds. When none does, the folder beside the program, as the
// program always had it, so that the missing-picture message names a place the user knows; a given
// folder that does not exist is returned as it is and left to the caller to report.
TPictureFolder ChoosePictureFolder(const TPictureFolderQuery& Query,
                                   const std::function<bool(const std::string&)>& IsFolder);

// The query for this process: the environment's XDG_DATA_HOME and HOME (without HOME, the user database).
TPictureFolderQuery PictureFolderQuery(const std::string& ExeName, const std::optional<std::string>& Given);

bool IsFolder(const std::string& Path);

// Wanted itself when Names holds it; otherwise the first of Names, in byte order, that equals it
// apart from the case of ASCII letters (a `1.BMP` copied from a Windows folder).
std::optional<std::string> MatchPictureName(const std::vector<std::string>& Names, const std::string& Wanted);

// Full path of the picture file Name in Folder, found as MatchPictureName says among the folder's files;
// Folder + "/" + Name when there is none, for the missing-picture message.
std::string PicturePath(const std::string& Folder, const std::string& Name);
