// With no sound server to reach, the player refuses to open and says why.
#include <gtest/gtest.h>

#include <filesystem>

#include "SoundFiles.h"
#include "platform/Exceptions.h"
#include "sound/playback/MediaPlayer.h"

namespace {

// The test shuts no server down itself: it has to run where none can be reached, or Open succeeds
// and the failure is recorded.
TEST(NoSoundServer, OpenIsRefusedAndThePlayerStaysClosed) {
  TTempFolder Folder{TTempFolder::AsCurrentFolder};
  const std::vector<std::uint8_t> Sound = MarkedSound(0, 22050);
  WriteDecodedWave("decoded.wav", Sound);
  TMediaPlayer Player;
  Player.SetFileName("decoded.wav");
  try {
    Player.Open();
    ADD_FAILURE() << "opened without a sound server";
  } catch (const EMCIDeviceError& Error) {
    EXPECT_STREQ(Error.what(), "No sound output device is available");
  }
  EXPECT_FALSE(Player.IsOpen());
  for (TPlayerButton Button : {TPlayerButton::Play, TPlayerButton::Pause, TPlayerButton::Prev})
    EXPECT_FALSE(Player.ButtonEnabled(Button));
  // Still the 44 header bytes and the samples: the refused open has neither cut the file short nor
  // removed it.
  EXPECT_EQ(std::filesystem::file_size("decoded.wav"), 44 + Sound.size());
}

}  // namespace
