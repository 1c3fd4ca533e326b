// Filling values into translated texts, and where a program finds its translations.
#include "platform/system/Translate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(Translate, FillPutsTheValuesInTurn) {
  const std::pair<std::string, std::string> cases[] = {
      {Fill("option '{}' needs a number from 1 to 8, not '{}'", {"--scale", "9"}),
       "option '--scale' needs a number from 1 to 8, not '9'"},
      {Fill("{} x {}", {"3", "4"}), "3 x 4"},
      {Fill("{}{}", {"a", "b"}), "ab"},
      {Fill("no place", {"x"}), "no place"},        // a value too many is left out
      {Fill("{} and {}", {"one"}), "one and {}"},    // a value too few leaves its place
      {Fill("a value with {} in it: {}", {"{}", "x"}), "a value with {} in it: x"},  // values are not read again
      {Fill("", {}), ""},
      {Fill("{", {"x"}), "{"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(Translate, WithoutACatalogTheTextStaysAsItIs) {
  EXPECT_STREQ(Tr("Липсва картина: "), "Липсва картина: ");
  EXPECT_STREQ(TrN("{} picture", "{} pictures", 1), "{} picture");
  EXPECT_STREQ(TrN("{} picture", "{} pictures", 2), "{} pictures");
}

TEST(Translate, TheCatalogsBesideTheProgramOrInItsInstallation) {
  const fs::path root = fs::temp_directory_path() / ("translate-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "usr/bin");
  const std::string exe = (root / "usr/bin/picture-board").string();
  EXPECT_EQ(LocaleDirFor(exe, "/usr/share/locale"), "/usr/share/locale");  // neither: the built-in place
  fs::create_directories(root / "usr/share/locale");
  EXPECT_EQ(fs::path(LocaleDirFor(exe, "/usr/share/locale")), root / "usr/share/locale");
  fs::create_directories(root / "usr/bin/locale");  // a build folder
  EXPECT_EQ(fs::path(LocaleDirFor(exe, "/usr/share/locale")), root / "usr/bin/locale");
  fs::remove_all(root);
}

}  // namespace
