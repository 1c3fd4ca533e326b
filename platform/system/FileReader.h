// Reading a file whose size is known from the file system: parts at given offsets, each read once.
#pragma once

#include <cstdint>
#include <string>

class TFileReader {
 public:
  // Opens a regular file; raises EFOpenError with the path and the reason when it cannot, and, without
  // reading anything, when the file is larger than MaxBytes.
  explicit TFileReader(const std::string& FileName, int64_t MaxBytes = INT64_MAX);
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  const std::string& FileName() const { return FFileName; }
  // The size the file had when it was opened.
  uint64_t Size() const { return FSize; }
  // Reads up to Length bytes at Offset into Buffer; fewer only when the file has shrunk meanwhile.
  // Raises EFOpenError on a read error.
  uint64_t ReadAt(uint64_t Offset, void* Buffer, uint64_t Length) const;

 private:
  std::string FFileName;
  intptr_t FFile = -1;  // the system's handle of the open file
  uint64_t FSize = 0;
};
