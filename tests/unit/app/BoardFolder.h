// A folder that holds a copy of the program's picture pack, as if the program lay there; the board's
// start-up state is reset after each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Unit1.h"
#include "support/HeadlessApp.h"

class TBoardFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    Dir = fs::temp_directory_path() / ("pictures-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir / "images");
    for (int n = 1; n <= 20; ++n)
      fs::copy_file(fs::path(PB_SOURCE_DIR) / "images" / (std::to_string(n) + ".bmp"),
                    Dir / "images" / (std::to_string(n) + ".bmp"));
    App.App->SetExeName((Dir / "picture-board").string());
  }
  void TearDown() override {
    Form1 = nullptr;
    std::filesystem::remove_all(Dir);
  }

  THeadlessApp App;
  std::filesystem::path Dir;
};
