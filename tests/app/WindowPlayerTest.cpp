// The player in the real window under Qt's offscreen platform: closed before
// each run, opened on the new sound after it, nothing played until Play, and
// its buttons over a user's session as the tables give them.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>

#include <filesystem>

#include "ModalAnswers.h"
#include "MonitorRecording.h"
#include "PlayerButtons.h"
#include "SoundFiles.h"
#include "app/window/ProgressBar.h"
#include "app/window/Unit1.h"
#include "platform/Messages.h"
#include "tests/support/SpiralFixture.h"

using namespace std::chrono_literals;

namespace {

class WindowPlayer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Monitor.Started()) << "parec delivers nothing";
    WriteSpiralPicture(Picture);
    Form.show();
    // The bar's first step comes in the middle of a run, when the run holds
    // the window: the player's state then is what the run left it.
    QObject::connect(Form.ProgressBar1, &QProgressBar::valueChanged, [this](int Value) {
      if (Value != 1) return;
      DuringRun = EnabledButtons(Player()) + (Player().IsOpen() ? " open" : " closed");
    });
  }

  TMediaPlayer& Player() { return *Form.MediaPlayer1; }

  void Run(const std::filesystem::path& Chosen) {
    DuringRun.clear();
    AnswerOpenDialog(Chosen.string());
    Form.Button1->click();
  }

  TTempFolder Folder{TTempFolder::AsCurrentFolder};
  const std::filesystem::path Picture = std::filesystem::current_path() / "disc.png";
  TMonitorRecording Monitor;
  TForm1 Form;
  std::string DuringRun;
};

TEST_F(WindowPlayer, OpensTheNewSoundAfterEachRunAndPlaysNothingUntilPlay) {
  EXPECT_EQ(EnabledButtons(Player()), "---");
  for (TPlayerButton Button : AllButtons) Press(Player(), Button);
  EXPECT_FALSE(Player().IsOpen());

  Run(Picture);
  EXPECT_EQ(DuringRun, "--- closed");
  EXPECT_EQ(EnabledButtons(Player()), "+-+");
  EXPECT_EQ(Player().FileName(), "disc.wav");
  EXPECT_TRUE(Monitor.StaysSilent()) << "sound before Play";

  const std::pair<TPlayerButton, std::string> Session[] = {
      {TPlayerButton::Play, "-++"},  {TPlayerButton::Pause, "+++"},
      {TPlayerButton::Pause, "+++"}, {TPlayerButton::Prev, "+-+"},
      {TPlayerButton::Play, "-++"},
  };
  for (const auto& [Button, Shown] : Session) {
    Press(Player(), Button);
    EXPECT_EQ(EnabledButtons(Player()), Shown) << "after button " << static_cast<int>(Button);
  }
  EXPECT_TRUE(Monitor.Sounds());

  // The same picture again while its sound plays: the run stops and closes
  // it before rewriting the file, and opens the new file stopped.
  Run(Picture);
  EXPECT_EQ(DuringRun, "--- closed");
  EXPECT_TRUE(Form.Button1->isEnabled());
  EXPECT_EQ(EnabledButtons(Player()), "+-+");
  EXPECT_EQ(Player().Mode(), TPlayerMode::Stopped);
  EXPECT_TRUE(Monitor.StaysSilent()) << "the earlier sound plays on";
}

TEST_F(WindowPlayer, CancellingTheDialogLeavesThePlayingSoundAlone) {
  Run(Picture);
  Press(Player(), TPlayerButton::Play);
  Run("");
  EXPECT_EQ(DuringRun, "");
  EXPECT_EQ(Player().Mode(), TPlayerMode::Playing);
  EXPECT_EQ(EnabledButtons(Player()), "-++");
  EXPECT_TRUE(Monitor.Sounds());
}

TEST_F(WindowPlayer, AFailedRunLeavesThePlayerClosed) {
  Run(Picture);
  Press(Player(), TPlayerButton::Play);
  const std::filesystem::path Broken = std::filesystem::current_path() / "broken.png";
  WriteBytes(Broken, std::vector<std::uint8_t>(100, 0x55));
  EXPECT_EQ(ErrorBoxShownBy([&] { Run(Broken); }).Text, MessageText(TMessage::PngInvalidHeader));
  EXPECT_FALSE(Player().IsOpen());
  EXPECT_EQ(EnabledButtons(Player()), "---");
  EXPECT_EQ(Player().FileName(), "disc.wav");
  EXPECT_TRUE(Monitor.StaysSilent()) << "the sound plays on after the failed run";
}

}  // namespace
