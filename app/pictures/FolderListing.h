// A picture folder's names, read once: the pictures, sounds, words and double-size pictures of a set are
// looked up here rather than in the file system, which a folder of many files makes slow.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

class TFolderListing {
 public:
  TFolderListing() = default;
  // Lists Folder now; a folder that cannot be read lists as empty.
  explicit TFolderListing(const std::string& Folder);

  const std::string& Folder() const { return FFolder; }
  // As PicturePath finds Name in the folder, from this listing: the exact name, else the first in byte
  // order that differs only in the case of ASCII letters; Folder + "/" + Name when there is none.
  std::string Path(const std::string& Name) const;
  // Path(Name) when that is there and can be opened as a file, as FileExists says: no folder, nothing
  // missing; the file system is asked only about names the listing holds.
  std::optional<std::string> File(const std::string& Name) const;

 private:
  // The name the folder holds for Name, exactly or in other letters; null when none.
  const std::string* Match(const std::string& Name) const;

  std::string FFolder;
  std::unordered_map<std::string, bool> FNames;  // each name, and whether it is a folder
  // For names with capitals, their ASCII lower case: the first such file name in byte order. A name in
  // small letters alone is its own lower case and found among FNames.
  std::unordered_map<std::string, std::string> FCapitals;
};
