// The output file: its header bytes, its length and content, and what a
// failed write leaves behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Exceptions.h"
#include "sound/SoundFormat.h"
#include "sound/WaveWriter.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The stream is a temporary object, so the file is flushed and closed before the call returns and
// can be read or replaced at once.
void WriteBytes(const fs::path& Path, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()),
                                              static_cast<std::streamsize>(Bytes.size()));
}

// Gives 3, 10, 17 and so on, wrapping at 256. As 7 is odd, the pattern repeats only after 256
// samples, so most shifted or lost stretches show up in a comparison.
std::vector<std::uint8_t> Ramp(std::size_t Length) {
  std::vector<std::uint8_t> Samples(Length);
  for (std::size_t At = 0; At < Length; ++At) Samples[At] = static_cast<std::uint8_t>(At * 7 + 3);
  return Samples;
}

// Each test has its scratch folder as the current folder, so a bare name such as disc.wav and
// Folder / "disc.wav" are the same file.
class WaveFile : public TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    fs::current_path(Folder);
  }
  void TearDown() override {
    // Leaves the folder before the unmount, since a current folder inside a mounted file system
    // keeps it busy. In tests that mounted nothing the unmount fails and its result is ignored.
    fs::current_path(fs::temp_directory_path());
    ::umount(Folder.c_str());
    TTempFolderTest::TearDown();
  }
  // Everything in the folder but the named file: no temporary is left.
  std::vector<std::string> Others(const std::string& Name) const {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(Folder))
      if (Entry.path().filename() != Name) Names.push_back(Entry.path().filename().string());
    return Names;
  }

  const TWaveHeader Header = MakeWaveHeader(StandardSoundFormat());
};

}  // namespace

TEST(WaveHeader, HasTheFortyFourBytesOfThe22050HzEightBitMonoFormat) {
  const std::uint8_t Expected[44] = {
      0x52, 0x49, 0x46, 0x46, 0xCC, 0xBA, 0x06, 0x00, 0x57, 0x41, 0x56, 0x45, 0x66, 0x6D, 0x74,
      0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x22, 0x56, 0x00, 0x00, 0x22, 0x56,
      0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x64, 0x61, 0x74, 0x61, 0xA8, 0xBA, 0x06, 0x00};
  const TWaveHeader Header = MakeWaveHeader(StandardSoundFormat());
  // Compares the struct's own memory, so the fields must lie without padding and in the byte order
  // of the file.
  EXPECT_EQ(0, std::memcmp(&Header, Expected, sizeof Expected));
}

TEST(WaveHeader, TakesTheDurationInWholeSecondsBeforeMultiplying) {
  TSoundFormat Format = StandardSoundFormat();
  // 1999 ms counts as one second, which gives 22050 bytes; multiplying before dividing by 1000
  // would give 44077.
  Format.DurationMs = 1999;
  EXPECT_EQ(MakeWaveHeader(Format).DataSize, 22050u);
  // Two channels of 16 bits make a block of 4 bytes, so 8000 blocks a second are 32000 bytes and
  // three seconds 96000. The RIFF size is 36 more than the data.
  Format = {2, 16, 8000, 3000};
  const TWaveHeader Stereo = MakeWaveHeader(Format);
  EXPECT_EQ(Stereo.BytesPerSec, 32000u);
  EXPECT_EQ(Stereo.BlockAlign, 4);
  EXPECT_EQ(Stereo.DataSize, 96000u);
  EXPECT_EQ(Stereo.RiffSize, 96036u);
}

TEST_F(WaveFile, IsTheHeaderThenTheSamplesAndReplacesALongerFileWhole) {
  // Longer than the 441044 bytes that replace it, so an overwrite in place that left the old tail
  // would show in the size.
  WriteBytes("disc.wav", std::vector<std::uint8_t>(2'000'000, 0xAA));
  const std::vector<std::uint8_t> Samples = Ramp(Header.DataSize);
  SaveWaveFile(Header, Samples, "disc.wav");

  const std::vector<std::uint8_t> File = ReadFileBytes("disc.wav");
  ASSERT_EQ(File.size(), 441044u);
  EXPECT_EQ(0, std::memcmp(File.data(), &Header, 44));
  EXPECT_TRUE(std::equal(Samples.begin(), Samples.end(), File.begin() + 44));
  EXPECT_TRUE(Others("disc.wav").empty());
}

TEST_F(WaveFile, KeepsTheOldFileWhenItCannotBeReplaced) {
  struct TCase {
    const char* Name;
    void (*Arrange)(const fs::path& Folder);
    std::string_view Message;
  };
  const TCase Cases[] = {
      {"read-only file",
       [](const fs::path& Dir) {
         // The folder still allows a rename over the file, so the refusal has to come from the
         // file's own missing write permission.
         fs::permissions(Dir / "disc.wav", fs::perms::owner_read | fs::perms::group_read);
       },
       "Cannot create file disc.wav"},
      {"unwritable folder",
       [](const fs::path& Dir) {
         // Read and execute remain, so the checks after the attempt can still list the folder and
         // open the file.
         fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
       },
       "Cannot create file disc.wav"},
  };
  const std::vector<std::uint8_t> Old(1000, 0x55);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The case before may have left the folder unwritable. Its permissions come back first, or
    // neither the remove nor the new file would succeed; the fresh file also sheds the read-only
    // bits.
    fs::permissions(Folder, fs::perms::owner_all);
    fs::remove(Folder / "disc.wav");
    WriteBytes(Folder / "disc.wav", Old);
    Case.Arrange(Folder);
    try {
      SaveWaveFile(Header, Ramp(Header.DataSize), "disc.wav");
      // Records the failure without leaving the test, so the checks on the old file still run.
      ADD_FAILURE() << "the write went through";
    } catch (const EFCreateError& Error) {
      EXPECT_EQ(Error.what(), Case.Message);
    }
    EXPECT_EQ(ReadFileBytes(Folder / "disc.wav"), Old);
    EXPECT_TRUE(Others("disc.wav").empty());
  }
}

TEST_F(WaveFile, ReportsAFullDiskAndKeepsTheOldFile) {
  // The 256 KiB hold the old file but not the 441044 bytes of the new one, so the write starts and
  // runs out of space on the way. Mounting needs privileges, hence the skip.
  if (::mount("tmpfs", Folder.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "a small file system cannot be mounted here";
  fs::current_path(Folder);  // the folder as it is now, with the small file system
  const std::vector<std::uint8_t> Old(1000, 0x55);
  // Written after the mount, because a mount hides whatever the folder held before.
  WriteBytes(Folder / "disc.wav", Old);
  try {
    SaveWaveFile(Header, Ramp(Header.DataSize), "disc.wav");
    ADD_FAILURE() << "the write went through";
  } catch (const EWriteError& Error) {
    EXPECT_STREQ(Error.what(), "Stream write error");
  }
  EXPECT_EQ(ReadFileBytes(Folder / "disc.wav"), Old);
  EXPECT_TRUE(Others("disc.wav").empty());
}

// The temporary name is short, so that a name at the folder's limit is written.
TEST_F(WaveFile, WritesANameOfTheLongestLength) {
  // 251 letters and ".wav" make 255 bytes, the usual Linux limit for one name; a temporary name
  // made by adding to this one would be too long.
  const std::string Name = std::string(251, 'a') + ".wav";
  SaveWaveFile(Header, Ramp(Header.DataSize), Name);
  EXPECT_EQ(fs::file_size(Folder / Name), 441044u);
  EXPECT_TRUE(Others(Name).empty());
}

// A link keeps its link, and the file it points to is replaced with its
// permission bits; a pipe cannot be replaced, so it is written as it is.
TEST_F(WaveFile, ReplacesTheFileALinkPointsToAndWritesIntoAPipe) {
  fs::create_directory("real");
  WriteBytes("real/disc.wav", std::vector<std::uint8_t>(10, 1));
  // Others may read but the group may not, a mix that a common umask such as 022 would not
  // produce, so the bits must have been carried over from the old file.
  fs::permissions("real/disc.wav", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::create_symlink("real/disc.wav", "link.wav");
  SaveWaveFile(Header, Ramp(Header.DataSize), "link.wav");
  EXPECT_TRUE(fs::is_symlink("link.wav"));
  EXPECT_EQ(fs::file_size("real/disc.wav"), 441044u);
  EXPECT_EQ(fs::status("real/disc.wav").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

  ASSERT_EQ(::mkfifo("pipe.wav", 0600), 0);
  std::vector<std::uint8_t> Received;
  // Opening a pipe for writing blocks until someone opens it for reading, so the reader needs a
  // thread of its own, started before the save. It reads until the writer closes.
  std::thread Reader([&Received] { Received = ReadFileBytes("pipe.wav"); });
  try {
    SaveWaveFile(Header, Ramp(Header.DataSize), "pipe.wav");
  } catch (const EKorvaneError& Error) {
    // If the save failed before opening the pipe, the reader is still blocked in its own open, and
    // the join would wait forever.
    ADD_FAILURE() << Error.what();
    ::close(::open("pipe.wav", O_WRONLY));  // lets the reader finish
  }
  Reader.join();
  EXPECT_EQ(Received.size(), 441044u);
  EXPECT_EQ(fs::status("pipe.wav").type(), fs::file_type::fifo);
}

// A new file gets what the umask leaves of 0666.
TEST_F(WaveFile, GivesANewFileTheUsualPermissions) {
  // 0666 without the bits of 027 is 0640: read and write for the owner, read for the group. The
  // umask belongs to the whole process, so it is put back right after the save.
  const mode_t Old = ::umask(027);
  SaveWaveFile(Header, Ramp(Header.DataSize), "new.wav");
  ::umask(Old);
  EXPECT_EQ(fs::status("new.wav").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// In a folder that everyone may write, another user's file that the user may
// not write is refused and stays as it was, though the folder would allow
// the rename. The write runs in a child process as that other user.
TEST_F(WaveFile, RefusesAnotherUsersFileInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  constexpr uid_t Nobody = 65534;
  // With the sticky bit the kernel itself would refuse the rename, and the test would no longer
  // show that the file's own permissions are respected.
  fs::permissions(Folder, fs::perms::all);  // shared and not sticky
  const std::vector<std::uint8_t> Old(1000, 0x55);
  WriteBytes("disc.wav", Old);
  fs::permissions("disc.wav", fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    // The group goes first, since after setuid the process no longer has the right to change it.
    // The child ends through _exit on these paths, so it never runs the fixture's teardown on the
    // folder the parent still checks. Exit codes: 0 for the expected refusal, 1 for a write that
    // went through, 2 for another message, 3 for a failed change of user.
    if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(3);
    try {
      SaveWaveFile(Header, Ramp(Header.DataSize), "disc.wav");
    } catch (const EFCreateError& Error) {
      ::_exit(std::string(Error.what()) == "Cannot create file disc.wav" ? 0 : 2);
    }
    ::_exit(1);
  }
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  // The raw wait status is printed, with the exit code in its second byte: code 2 shows as 512.
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
  EXPECT_EQ(ReadFileBytes("disc.wav"), Old);
  EXPECT_EQ(fs::status("disc.wav").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  EXPECT_TRUE(Others("disc.wav").empty());
}
