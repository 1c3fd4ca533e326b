// Turns the files and folders named on the command line into the list of pictures, in order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Whether a file name ends in an extension of a picture format the tool reads, in any letter case.
bool HasPictureExtension(const std::filesystem::path& File);

// What a file that is not a plain one is, in words: "a named pipe", "a character device" ...
std::string NotAFileReason(const std::filesystem::file_status& Status);

// Files stay in the order given; a folder gives its picture files (not those of folders inside it, nor
// hidden ones) in natural name order. A folder without pictures adds a line to Warnings. Raises
// EPackError for a name that does not exist or cannot be listed, and for a FIFO, device or socket.
std::vector<std::filesystem::path> CollectInputs(const std::vector<std::string>& Names,
                                                 std::vector<std::string>& Warnings);
