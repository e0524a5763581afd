// Opening files through the real sound service: what it refuses and with
// which words, what it plays besides the decoded format, and that it keeps
// no file open.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "CaseNames.h"
#include "PlayerButtons.h"
#include "SoundFiles.h"
#include "platform/Exceptions.h"
#include "sound/playback/MediaPlayer.h"

using namespace std::chrono_literals;

namespace {

// A RIFF WAVE file of a format chunk and, when Data is given, a data chunk.
std::vector<std::uint8_t> WaveBytes(std::uint16_t Tag, std::uint16_t Channels,
                                    std::uint32_t Rate, std::uint16_t Bits,
                                    const std::optional<std::vector<std::uint8_t>>& Data) {
  std::vector<std::uint8_t> File;
  auto Put = [&File](std::uint32_t Value, int Bytes) {
    for (int At = 0; At < Bytes; ++At) File.push_back(static_cast<std::uint8_t>(Value >> (8 * At)));
  };
  auto Tag4 = [&File](const char* Id) {
    for (int At = 0; At < 4; ++At) File.push_back(static_cast<std::uint8_t>(Id[At]));
  };
  const std::uint16_t BlockAlign = static_cast<std::uint16_t>(Channels * Bits / 8);
  Tag4("RIFF");
  Put(4 + 24 + (Data ? 8 + Data->size() : 0), 4);
  Tag4("WAVE");
  Tag4("fmt ");
  Put(16, 4);
  Put(Tag, 2);
  Put(Channels, 2);
  Put(Rate, 4);
  Put(Rate * BlockAlign, 4);
  Put(BlockAlign, 2);
  Put(Bits, 2);
  if (Data) {
    Tag4("data");
    Put(static_cast<std::uint32_t>(Data->size()), 4);
    File.insert(File.end(), Data->begin(), Data->end());
  }
  return File;
}

std::vector<std::uint8_t> Text(const char* Words) {
  return std::vector<std::uint8_t>(Words, Words + std::strlen(Words));
}

struct TRefusal {
  const char* Name;
  std::optional<std::vector<std::uint8_t>> File;  // none: no such file
  std::string Message;
  const char* LinkTo = nullptr;  // the name is a link to this instead
};

void PrintTo(const TRefusal& Case, std::ostream* Out) { *Out << Case.Name; }

const std::vector<std::uint8_t> SomeBytes(64, 0x40);

const TRefusal Refusals[] = {
    {"NoSuchFile", std::nullopt, "The sound file sound.wav cannot be found or read"},
    {"Folder", std::nullopt, "The sound file sound.wav cannot be found or read", "."},
    {"EndlessDevice", std::nullopt, "The sound file sound.wav cannot be found or read", "/dev/zero"},
    {"NotRiff", Text("RIFX....WAVEfmt not a wave file at all"),
     "The sound file sound.wav is not a valid WAV file"},
    {"Empty", std::vector<std::uint8_t>{}, "The sound file sound.wav is not a valid WAV file"},
    {"NoDataChunk", WaveBytes(1, 1, 22050, 8, std::nullopt),
     "The sound file sound.wav is not a valid WAV file"},
    {"FloatSamples", WaveBytes(3, 1, 22050, 32, SomeBytes),
     "The sound file sound.wav is in a format that cannot be played"},
};

class ServiceRefusal : public testing::TestWithParam<TRefusal> {};

TEST_P(ServiceRefusal, RaisesItsTextAndLeavesTheFileAlone) {
  TTempFolder Folder{TTempFolder::AsCurrentFolder};
  const TRefusal& Case = GetParam();
  if (Case.File) WriteBytes("sound.wav", *Case.File);
  if (Case.LinkTo) std::filesystem::create_symlink(Case.LinkTo, "sound.wav");
  TMediaPlayer Player;
  Player.SetFileName("sound.wav");
  try {
    Player.Open();
    ADD_FAILURE() << "the file was opened";
  } catch (const EMCIDeviceError& Error) {
    EXPECT_EQ(Error.what(), Case.Message);
  }
  EXPECT_FALSE(Player.IsOpen());
  EXPECT_FALSE(Player.ButtonEnabled(TPlayerButton::Play));
  EXPECT_FALSE(Player.ButtonEnabled(TPlayerButton::Prev));
  EXPECT_EQ(std::filesystem::exists("sound.wav"), Case.File || Case.LinkTo);
  if (Case.File) {
    EXPECT_EQ(std::filesystem::file_size("sound.wav"), Case.File->size());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ServiceRefusal, testing::ValuesIn(Refusals),
                         TCaseName());

TEST(SoundService, PlaysOtherPcmFormatsToTheEnd) {
  TTempFolder Folder{TTempFolder::AsCurrentFolder};
  // A fifth of a second of 16-bit stereo at 44,100 Hz: 8,820 frames of 4 bytes.
  WriteBytes("stereo.wav", WaveBytes(1, 2, 44100, 16, std::vector<std::uint8_t>(8820 * 4, 0)));
  TMediaPlayer Player;
  Player.SetFileName("stereo.wav");
  Player.Open();
  ASSERT_TRUE(Player.IsOpen());
  Player.show();
  Press(Player, TPlayerButton::Play);
  ASSERT_EQ(Player.Mode(), TPlayerMode::Playing);
  EXPECT_TRUE(WaitFor([&Player] { return Player.Mode() == TPlayerMode::Stopped; }, 5s));
}

// The player may hold the file that the next run writes again, so an open
// sound keeps no descriptor on it.
TEST(SoundService, HoldsNoFileOpen) {
  TTempFolder Folder{TTempFolder::AsCurrentFolder};
  WriteDecodedWave("decoded.wav", MarkedSound(0, 22050));
  const auto Held = [] {
    const auto Target = std::filesystem::canonical("decoded.wav");
    for (const auto& Entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code Error;
      if (std::filesystem::read_symlink(Entry.path(), Error) == Target) return true;
    }
    return false;
  };
  TMediaPlayer Player;
  Player.SetFileName("decoded.wav");
  Player.Open();
  ASSERT_TRUE(Player.IsOpen());
  EXPECT_FALSE(Held());
}

}  // namespace
