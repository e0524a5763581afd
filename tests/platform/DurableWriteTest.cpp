// The whole-file writer as the disk and other processes see it: the order of
// its calls to the system, and what a killed writer or two writers at once
// leave behind. The writer's calls to fsync, rename and umask come here
// first (this program's own definitions take the place of the C library's),
// and are recorded while a test listens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileWriter.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

bool Listening = false;
std::vector<std::string> Calls;

// What a descriptor is open on, as the test names it.
std::string WhatIsOpen(int Descriptor) {
  struct stat Status {};
  if (::fstat(Descriptor, &Status) != 0) return "nothing";
  if (S_ISDIR(Status.st_mode)) return "the folder";
  return "a file";
}

void Hear(const std::string& Call) {
  if (Listening) Calls.push_back(Call);
}

}  // namespace

extern "C" int fsync(int Descriptor) {
  Hear("fsync " + WhatIsOpen(Descriptor));
  return static_cast<int>(::syscall(SYS_fsync, Descriptor));
}

extern "C" int rename(const char* From, const char* To) {
  Hear("rename to " + fs::path(To).filename().string());
  return static_cast<int>(::syscall(SYS_rename, From, To));
}

extern "C" mode_t umask(mode_t Mask) {
  Hear("umask");
  return static_cast<mode_t>(::syscall(SYS_umask, Mask));
}

namespace {

class DurableWrite : public TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    fs::current_path(Folder);
  }

  static std::vector<std::uint8_t> Filled(std::size_t Length, std::uint8_t Value) {
    return std::vector<std::uint8_t>(Length, Value);
  }

  // The files in the folder other than the writer's temporary ones, which a
  // killed writer cannot remove.
  std::vector<std::string> Finished() const {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(Folder))
      if (Entry.path().filename().string().rfind(".korvane-", 0) != 0)
        Names.push_back(Entry.path().filename().string());
    return Names;
  }
};

// The new bytes reach the disk before the rename, and the rename before the
// call returns; the umask is never touched.
TEST_F(DurableWrite, SyncsTheFileThenRenamesThenSyncsTheFolder) {
  const std::vector<std::string> Expected = {"fsync a file", "rename to disc.wav",
                                             "fsync the folder"};
  for (const char* Case : {"new file", "replaced file"}) {
    SCOPED_TRACE(Case);
    Calls.clear();
    Listening = true;
    WriteFileWhole("disc.wav", Filled(1000, 7));
    Listening = false;
    EXPECT_EQ(Calls, Expected);
  }
}

// Killed at any moment, the writer leaves the old file or the new one, whole.
TEST_F(DurableWrite, AKilledWriterLeavesTheOldFileOrTheNewOne) {
  const std::vector<std::uint8_t> Old = Filled(3 << 20, 1), New = Filled(3 << 20, 2);
  WriteFileWhole("disc.wav", Old);
  for (int Round = 0; Round < 20; ++Round) {
    const pid_t Writer = ::fork();
    ASSERT_GE(Writer, 0);
    if (Writer == 0) {
      for (;;) {
        WriteFileWhole("disc.wav", New);
        WriteFileWhole("disc.wav", Old);
      }
    }
    ::usleep(static_cast<useconds_t>(1000 + Round * 1500));
    ::kill(Writer, SIGKILL);
    ::waitpid(Writer, nullptr, 0);
    const std::vector<std::uint8_t> Left = ReadFileBytes("disc.wav");
    ASSERT_TRUE(Left == Old || Left == New) << "round " << Round << ": " << Left.size() << " bytes";
  }
  EXPECT_EQ(Finished(), std::vector<std::string>{"disc.wav"});
}

// Two writers of the same name at once leave one of the two files, whole.
TEST_F(DurableWrite, TwoWritersAtOnceLeaveOneWholeFile) {
  const std::vector<std::uint8_t> First = Filled(1 << 20, 1), Second = Filled(1 << 20, 2);
  pid_t Writers[2];
  for (int Which = 0; Which < 2; ++Which) {
    Writers[Which] = ::fork();
    ASSERT_GE(Writers[Which], 0);
    if (Writers[Which] == 0) {
      for (int Time = 0; Time < 30; ++Time) WriteFileWhole("disc.wav", Which == 0 ? First : Second);
      ::_exit(0);
    }
  }
  for (const pid_t Writer : Writers) {
    int Status = 0;
    ::waitpid(Writer, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  }
  const std::vector<std::uint8_t> Left = ReadFileBytes("disc.wav");
  EXPECT_TRUE(Left == First || Left == Second) << Left.size() << " bytes";
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

}  // namespace
