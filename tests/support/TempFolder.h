#pragma once
// A fresh folder per test, removed afterwards, and reading a file back whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

inline std::string ReadFileText(const std::filesystem::path& Path) {
  std::ifstream File(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& Path) {
  const std::string Text = ReadFileText(Path);
  return {Text.begin(), Text.end()};
}

// A new folder named after the running test, made the current folder where
// asked, so that bare names resolve inside it. When the object goes, the
// current folder is again the one it was made in, and the folder is removed
// with all it holds, even where a test took its permissions away.
class TTempFolder {
 public:
  enum TUse { Aside, AsCurrentFolder };

  explicit TTempFolder(TUse Use = Aside) : FPrevious(std::filesystem::current_path()) {
    // A parameterised test's name holds a '/', which must not make a subfolder.
    std::string Name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(Name.begin(), Name.end(), '/', '-');
    std::string Pattern =
        (std::filesystem::temp_directory_path() / ("korvane-test-" + Name + "-XXXXXX")).string();
    FPath = ::mkdtemp(Pattern.data());
    if (Use == AsCurrentFolder) std::filesystem::current_path(FPath);
  }
  ~TTempFolder() {
    std::filesystem::current_path(FPrevious);
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(FPath);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPrevious;
  std::filesystem::path FPath;
};

// A fixture whose tests each work in their own TTempFolder.
class TTempFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    FTempFolder = std::make_unique<TTempFolder>();
    Folder = FTempFolder->Path();
  }
  void TearDown() override { FTempFolder.reset(); }
  std::filesystem::path Folder;

 private:
  std::unique_ptr<TTempFolder> FTempFolder;
};
