// The tool's one error: its message is shown to the user as it is, so it names the file and the reason.
#pragma once

#include <stdexcept>
#include <string>

class EPackError : public std::runtime_error {
 public:
  explicit EPackError(const std::string& Message) : std::runtime_error(Message) {}
};
