// Turns the files and folders named on the command line into the list of pictures, in order.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// File name endings of the kinds of picture the tool reads, lower case with the dot: ".jpg", ".heic" ...
using TPictureSuffixes = std::set<std::string>;

// The endings the tool knows without asking its picture library.
const TPictureSuffixes& DefaultPictureSuffixes();

// The endings of the recordings that may lie beside a photo as its sound.
const TPictureSuffixes& SoundSuffixes();

// Whether a file name ends in one of Suffixes, in any letter case.
bool HasPictureSuffix(const std::filesystem::path& File, const TPictureSuffixes& Suffixes);

// What a file that is not a plain one is, in words: "a named pipe", "a character device" ...
std::string NotAFileReason(const std::filesystem::file_status& Status);

struct TInputList {
  std::vector<std::filesystem::path> Pictures;
  // One line each: a folder without pictures, the files that are not pictures, the folders left out.
  std::vector<std::string> Warnings;
};

// Files stay in the order given; a folder gives its picture files (not hidden ones) in natural name
// order, and with Recursive those of the folders inside it too, in the natural order of their paths
// from it. Raises EPackError for a name that does not exist or cannot be listed, and for a FIFO,
// device or socket.
TInputList CollectInputs(const std::vector<std::string>& Names, const TPictureSuffixes& Suffixes, bool Recursive);

// "a, b, c and 4 more": a few names of a long list, for a line a person reads.
std::string SomeNames(const std::vector<std::string>& Names, size_t Shown = 5);
