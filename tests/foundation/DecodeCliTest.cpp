// korvane-decode's contract as scripts see it: exit status, messages, files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct TOutcome {
  int Status = -1;
  std::string Output;  // standard output and standard error together
};

// The shell splits Arguments into words, while the folder and program are quoted as one word each.
// The decoder runs inside Folder, so relative names resolve there, and it does not run if the cd
// fails.
TOutcome RunDecoder(const std::string& Arguments, const fs::path& Folder) {
  const std::string Command =
      "cd '" + Folder.string() + "' && '" KORVANE_DECODE "' " + Arguments + " 2>&1";
  TOutcome Outcome;
  FILE* Pipe = ::popen(Command.c_str(), "r");
  std::array<char, 4096> Chunk{};
  // A read of zero bytes ends the loop. Draining the pipe before pclose lets the decoder finish
  // writing however much it prints.
  while (const std::size_t Read = std::fread(Chunk.data(), 1, Chunk.size(), Pipe))
    Outcome.Output.append(Chunk.data(), Read);
  const int Raw = ::pclose(Pipe);
  // pclose gives a wait status, not the exit code; anything but a normal exit becomes -1, which no
  // test expects.
  Outcome.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
  return Outcome;
}

class DecodeCli : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    Folder = fs::temp_directory_path() / ("korvane-cli-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }
  fs::path Folder;
};

}  // namespace

TEST_F(DecodeCli, AnswersHelpAndVersionAndRefusesAWrongCommandLine) {
  const TOutcome Help = RunDecoder("--help", Folder);
  EXPECT_EQ(Help.Status, 0);
  EXPECT_NE(Help.Output.find("Usage: korvane-decode"), std::string::npos);
  const TOutcome Version = RunDecoder("--version", Folder);
  EXPECT_EQ(Version.Status, 0);
  EXPECT_EQ(Version.Output.rfind("korvane-decode ", 0), 0u);
  // Status 2 stands for a command line that cannot be used, apart from the 1 a failed picture
  // gives below.
  EXPECT_EQ(RunDecoder("--no-such-option a.png", Folder).Status, 2);
  EXPECT_EQ(RunDecoder("", Folder).Status, 2);
  EXPECT_EQ(RunDecoder("--output-dir", Folder).Status, 2);
}

TEST_F(DecodeCli, NamesThePictureAndTheMessageOfAFailure) {
  const TOutcome Missing = RunDecoder("Typed.PNG", Folder);
  EXPECT_EQ(Missing.Status, 1);
  // The whole output is compared, so an extra line fails too: the name as typed comes first, then
  // the full path.
  EXPECT_EQ(Missing.Output,
            "korvane-decode: Typed.PNG: Cannot open file " + (Folder / "Typed.PNG").string() + "\n");
  EXPECT_TRUE(fs::is_empty(Folder));
}
