#include "platform/system/SysUtils.h"

#include "platform/system/FileReader.h"


#include <vector>

std::string IntToStr(int64_t Value) { return std::to_string(Value); }

std::string ExtractFilePath(const std::string& FileName) {
  const auto pos = FileName.find_last_of(PathDelim);
  return pos == std::string::npos ? std::string() : FileName.substr(0, pos + 1);
}

std::string ReadFileBytes(const std::string& FileName, int64_t MaxBytes) {
  const TFileReader file(FileName, MaxBytes);
  std::string data(file.Size(), '\0');
  data.resize(file.ReadAt(0, data.data(), data.size()));
  return data;
}
