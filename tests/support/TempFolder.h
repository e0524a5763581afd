#pragma once
// A fresh folder per test, removed afterwards, and reading a file back whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& Path) {
  std::ifstream File(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

inline std::string ReadFileText(const std::filesystem::path& Path) {
  std::ifstream File(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

class TTempFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds a '/', which must not make a subfolder.
    std::string Name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(Name.begin(), Name.end(), '/', '-');
    Folder = std::filesystem::temp_directory_path() /
             ("korvane-test-" + std::to_string(::getpid()) + "-" + Name);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::permissions(Folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(Folder);
  }
  std::filesystem::path Folder;
};
