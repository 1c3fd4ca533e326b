// Writes a picture set beside its folder and swaps it in whole, so a failure never leaves a mixed or
// damaged set behind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/pictures/SetNames.h"

// Removes the picture set in Folder: its pictures with the sounds and words beside them, its double-size
// folder and the staging folders of this tool that no running one holds, then Folder itself when nothing
// else is left in it. A folder holds a set only when it holds picture 1 (1.bmp in any letter case); a
// sound or word counts as the set's only beside the picture of its number. False when there was no set,
// and nothing of Folder is touched; Kept names what else Folder holds, which stays.
bool RemovePictureSet(const std::filesystem::path& Folder, std::vector<std::string>& Kept);

class TSetWriter {
 public:
  // Refuses (EPackError) a Folder that exists and holds anything but the files of a picture set (as
  // RemovePictureSet tells them), since swapping it out would throw those away. Creates the folders above Folder, and removes the staging
  // folders that earlier runs left behind when they were killed.
  explicit TSetWriter(const std::filesystem::path& Folder);
  ~TSetWriter();  // removes the staging folder unless the set was swapped in
  TSetWriter(const TSetWriter&) = delete;
  TSetWriter& operator=(const TSetWriter&) = delete;

  // Writes Name into the staging folder, which the first write makes.
  void Write(const std::string& Name, const std::string& Bytes);
  // Flushes the staging folder to the disk, checks that Folder still holds only a set, puts the new set
  // in its place and removes the old set's pictures.
  void Commit();

  const std::filesystem::path& Folder() const { return FFolder; }
  // Folder cannot be swapped whole (the root of a mounted drive, or a folder in one the user may not
  // write to): the staging folder is inside it and the pictures are replaced one by one.
  bool PictureByPicture() const { return FInside; }
  // What the run could not tidy up, for the user to hear of.
  const std::vector<std::string>& Warnings() const { return FWarnings; }

  // Whether a name is one a set's file may have: 1.bmp to 20.bmp, or a sound's or word's of those
  // numbers (N.ogg, N.opus, N.flac, N.wav, N.mp3, N.txt), in any letter case.
  static bool IsSetFileName(const std::string& Name);
  // SIGINT, SIGTERM and SIGHUP end the program with 128 + the signal and one line on standard error,
  // after removing the staging folder of the writer at work; a swap under way is finished first.
  static void EndOnTerminationSignals();
  // Removes the staging folder of the writer at work, if any, with async-signal-safe calls only. True
  // when its set had been swapped in already.
  static bool AbandonFromSignal();

 private:
  void MakeStaging();
  void SwapWhole();
  void ReplaceEachPicture();

  std::filesystem::path FFolder;
  std::filesystem::path FStaging;
  int FStagingFd = -1;  // open, and locked, while the staging folder is ours
  int FParentFd = -1;   // the folder it lies in
  bool FInside = false;
  bool FCommitted = false;
  std::vector<std::string> FWarnings;
};
