// Writes a picture set beside its folder and swaps it in whole, so a failure never leaves a mixed or
// damaged set behind.
#pragma once

#include <filesystem>
#include <string>

// The folder of a set that holds its pictures at twice the size.
inline constexpr const char* kDoubleSizeFolder = "2x";

class TSetWriter {
 public:
  // Refuses (EPackError) a Folder that exists and holds anything but the files of a picture set, since
  // swapping it out would throw those away. Creates the folders above Folder and the staging folder.
  explicit TSetWriter(const std::filesystem::path& Folder);
  ~TSetWriter();  // removes the staging folder unless the set was swapped in
  TSetWriter(const TSetWriter&) = delete;
  TSetWriter& operator=(const TSetWriter&) = delete;

  // Writes Name into the staging folder.
  void Write(const std::string& Name, const std::string& Bytes);
  // Flushes the staging folder to the disk, puts it in Folder's place and removes the old set.
  void Commit();

  const std::filesystem::path& Folder() const { return FFolder; }

  // Whether a name is one of 1.bmp to 20.bmp, in any letter case.
  static bool IsSetFileName(const std::string& Name);

 private:
  std::filesystem::path FFolder;
  std::filesystem::path FStaging;
  bool FCommitted = false;
};
