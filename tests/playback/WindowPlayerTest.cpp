// The player in the real window under Qt's offscreen platform: closed before
// each run, opened on the new sound after it, nothing played until Play, and
// its buttons over a user's session as the tables give them.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "ModalAnswers.h"
#include "MonitorRecording.h"
#include "SoundFiles.h"
#include "app/window/ProgressBar.h"
#include "app/window/Unit1.h"
#include "sound/playback/MediaPlayer.h"
#include "tests/foundation/SpiralFixture.h"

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
      if (Value == 1) DuringRun = Buttons() + (Player().IsOpen() ? " open" : " closed");
    });
  }

  TMediaPlayer& Player() { return *Form.MediaPlayer1; }

  void Run(const std::filesystem::path& Chosen) {
    DuringRun.clear();
    AnswerOpenDialog(Chosen.string());
    Form.Button1->click();
  }

  void Press(TPlayerButton Button) {
    QTest::mouseClick(&Player(), Qt::LeftButton, {}, Player().ButtonRect(Button).center());
  }

  std::string Buttons() {
    std::string Shown;
    for (TPlayerButton Button : {TPlayerButton::Play, TPlayerButton::Pause, TPlayerButton::Prev})
      Shown += Player().ButtonEnabled(Button) ? '+' : '-';
    return Shown;
  }

  // Lets what was on its way reach the monitor, then listens for a while.
  bool Silent() {
    RunEventsFor(300ms);
    const std::size_t Mark = Monitor.Bytes().size();
    RunEventsFor(400ms);
    return AllSilent(std::span(Monitor.Bytes()).subspan(Mark));
  }

  bool Sounding() {
    const std::size_t Mark = Monitor.Bytes().size();
    RunEventsFor(600ms);
    return !AllSilent(std::span(Monitor.Bytes()).subspan(Mark));
  }

  TScratchFolder Folder;
  const std::filesystem::path Picture = std::filesystem::current_path() / "disc.png";
  TMonitorRecording Monitor;
  TForm1 Form;
  std::string DuringRun;
};

TEST_F(WindowPlayer, OpensTheNewSoundAfterEachRunAndPlaysNothingUntilPlay) {
  EXPECT_EQ(Buttons(), "---");
  for (TPlayerButton Button : {TPlayerButton::Play, TPlayerButton::Pause, TPlayerButton::Prev})
    Press(Button);
  EXPECT_FALSE(Player().IsOpen());

  Run(Picture);
  EXPECT_EQ(DuringRun, "--- closed");
  EXPECT_EQ(Buttons(), "+-+");
  EXPECT_EQ(Player().FileName(), "disc.wav");
  EXPECT_TRUE(Silent()) << "sound before Play";

  const std::pair<TPlayerButton, std::string> Session[] = {
      {TPlayerButton::Play, "-++"},  {TPlayerButton::Pause, "+++"},
      {TPlayerButton::Pause, "+++"}, {TPlayerButton::Prev, "+-+"},
      {TPlayerButton::Play, "-++"},
  };
  for (const auto& [Button, Shown] : Session) {
    Press(Button);
    EXPECT_EQ(Buttons(), Shown) << "after button " << static_cast<int>(Button);
  }
  EXPECT_TRUE(Sounding());

  // The same picture again while its sound plays: the run stops and closes
  // it before rewriting the file, and opens the new file stopped.
  Run(Picture);
  EXPECT_EQ(DuringRun, "--- closed");
  EXPECT_TRUE(Form.Button1->isEnabled());
  EXPECT_EQ(Buttons(), "+-+");
  EXPECT_EQ(Player().Mode(), TPlayerMode::Stopped);
  EXPECT_TRUE(Silent()) << "the earlier sound plays on";
}

TEST_F(WindowPlayer, CancellingTheDialogLeavesThePlayingSoundAlone) {
  Run(Picture);
  Press(TPlayerButton::Play);
  Run("");
  EXPECT_EQ(DuringRun, "");
  EXPECT_EQ(Player().Mode(), TPlayerMode::Playing);
  EXPECT_EQ(Buttons(), "-++");
  EXPECT_TRUE(Sounding());
}

TEST_F(WindowPlayer, AFailedRunLeavesThePlayerClosed) {
  Run(Picture);
  Press(TPlayerButton::Play);
  WriteBytes("broken.png", std::vector<std::uint8_t>(100, 0x55));
  const std::string Shown = ErrorBoxShownBy([this] { Run(std::filesystem::current_path() / "broken.png"); });
  EXPECT_FALSE(Shown.empty());
  EXPECT_FALSE(Player().IsOpen());
  EXPECT_EQ(Buttons(), "---");
  EXPECT_EQ(Player().FileName(), "disc.wav");
  EXPECT_TRUE(Silent()) << "the sound plays on after the failed run";
}

}  // namespace
