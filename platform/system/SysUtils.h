// Run-time helpers of the platform: the error type every layer raises, and file and number helpers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The platform's error. Its message is what the application's error box shows.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& Msg) : std::runtime_error(Msg) {}
  std::string Message() const { return what(); }
};

// A file could not be opened or read.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// An operation that the object's state does not allow.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// Not enough memory or another resource for the request.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// A file was opened but does not hold a picture the loader can read.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// A file was opened but does not hold a sound that can be played.
class ESoundError : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr char PathDelim = '/';

std::string IntToStr(int64_t Value);

// True only for something that can be opened as a file: a folder is not one.
bool FileExists(const std::string& FileName);

// The part of a path up to and including its last separator; empty when it has none.
std::string ExtractFilePath(const std::string& FileName);

// Full path of the running executable.
std::string GetModuleFileName();

// Reads a whole file; raises EFOpenError with the path and the system's reason, or when the file is
// larger than MaxBytes.
std::string ReadFileBytes(const std::string& FileName, int64_t MaxBytes = INT64_MAX);
