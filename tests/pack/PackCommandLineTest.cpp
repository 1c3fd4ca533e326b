#include "pack/PackCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PackCommandLine, ReadsOptionsAndInputs) {
  using TArgs = std::vector<std::string>;
  struct TCase {
    TArgs Args;
    TPackAction Action;
    std::string Into;
    bool Verbose;
    TArgs Inputs;
    std::string Error;  // a part of the message
  };
  const TCase cases[] = {
      {{"a.jpg"}, paRun, "", false, {"a.jpg"}, ""},
      {{"a.jpg", "photos"}, paRun, "", false, {"a.jpg", "photos"}, ""},
      {{"--into", "set", "a.jpg"}, paRun, "set", false, {"a.jpg"}, ""},
      {{"a.jpg", "--into=set"}, paRun, "set", false, {"a.jpg"}, ""},
      {{"--verbose", "a.jpg"}, paRun, "", true, {"a.jpg"}, ""},
      {{"-v", "a.jpg"}, paRun, "", true, {"a.jpg"}, ""},
      {{"--", "--into", "-v"}, paRun, "", false, {"--into", "-v"}, ""},  // names that look like options
      {{"-", "a.jpg"}, paRun, "", false, {"-", "a.jpg"}, ""},
      {{"--help"}, paHelp, "", false, {}, ""},
      {{"a.jpg", "-h"}, paHelp, "", false, {"a.jpg"}, ""},
      {{"--version", "--bogus"}, paVersion, "", false, {}, ""},  // ends the reading where it stands
      {{}, paUsageError, "", false, {}, "no pictures given"},
      {{"--into", "set"}, paUsageError, "set", false, {}, "no pictures given"},
      {{"a.jpg", "--into"}, paUsageError, "", false, {"a.jpg"}, "--into needs a folder"},
      {{"--into=", "a.jpg"}, paUsageError, "", false, {}, "--into needs a folder"},
      {{"--into", "x", "--into", "y", "a.jpg"}, paUsageError, "x", false, {}, "--into given twice"},
      {{"--bogus", "a.jpg"}, paUsageError, "", false, {}, "unknown option '--bogus'"},
      {{"-x"}, paUsageError, "", false, {}, "unknown option '-x'"},
      {{"--reset"}, paReset, "", false, {}, ""},
      {{"--into", "set", "--reset"}, paReset, "set", false, {}, ""},
      {{"--reset", "a.jpg"}, paUsageError, "", false, {"a.jpg"}, "--reset takes no pictures"},
  };
  for (const TCase& c : cases) {
    std::string line;
    for (const std::string& a : c.Args) line += a + " ";
    SCOPED_TRACE(line);
    TPackOptions o = ParsePackCommandLine(c.Args);
    EXPECT_EQ(o.Action, c.Action);
    EXPECT_EQ(o.Into, c.Into);
    EXPECT_EQ(o.Verbose, c.Verbose);
    EXPECT_EQ(o.Inputs, c.Inputs);
    if (c.Error.empty()) {
      EXPECT_EQ(o.Error, "");
    } else {
      EXPECT_NE(o.Error.find(c.Error), std::string::npos) << o.Error;
    }
  }
}

TEST(PackCommandLine, RecursiveAndStrictAreReadAndTheUsageNamesEveryOption) {
  const TPackOptions o = ParsePackCommandLine({"--recursive", "photos", "--strict"});
  EXPECT_EQ(o.Action, paRun);
  EXPECT_TRUE(o.Recursive);
  EXPECT_TRUE(o.Strict);
  EXPECT_EQ(o.Inputs, std::vector<std::string>{"photos"});
  const TPackOptions plain = ParsePackCommandLine({"photos"});
  EXPECT_FALSE(plain.Recursive);
  EXPECT_FALSE(plain.Strict);
  const std::string usage = kPackUsage;
  const std::string firstLine = usage.substr(0, usage.find('\n'));
  for (const char* option : {"--into", "--recursive", "--strict", "--verbose"})
    EXPECT_NE(firstLine.find(option), std::string::npos) << option;
  for (const char* option : {"--into DIR", "--recursive", "--strict", "--reset", "--verbose", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
