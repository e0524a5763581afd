// The player widget: its three buttons, the mouse's press-and-release rule,
// the keyboard, and how it draws enabled and disabled buttons.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "CaseNames.h"
#include "ModalAnswers.h"
#include "PlayerButtons.h"
#include "SoundFiles.h"

namespace {

// The sound file is written and named but not opened, so a test starts with the player closed and
// calls Open itself when it needs a sound.
class PlayerWidget : public testing::Test {
 protected:
  void SetUp() override {
    Player.show();
    WriteDecodedWave("decoded.wav", MarkedSound(0, 22050));
    Player.SetFileName("decoded.wav");
  }

  QPoint Centre(TPlayerButton Button) const { return Player.ButtonRect(Button).center(); }
  void Key(int Which) { QTest::keyClick(&Player, static_cast<Qt::Key>(Which)); }

  // Declared before the player and so destroyed after it: the player is gone before its folder is.
  TTempFolder Folder{TTempFolder::AsCurrentFolder};
  TMediaPlayer Player;
};

TEST_F(PlayerWidget, ThreeEqualButtonsFillIt) {
  Player.resize(Player.sizeHint());
  EXPECT_EQ(Player.size(), QSize(85, 30));
  int Left = 0;
  for (TPlayerButton Button : AllButtons) {
    const QRect Area = Player.ButtonRect(Button);
    EXPECT_EQ(Area.left(), Left);
    EXPECT_EQ(Area.height(), 30);
    // 85 does not divide by three, so the widths may differ by a pixel, as in 28, 28 and 29.
    EXPECT_NEAR(Area.width(), 85 / 3, 1);
    // QRect::right() is the last column inside the rectangle, so the next button must start one
    // further. Ending at 85 shows that there is no gap or overlap.
    Left = Area.right() + 1;
  }
  EXPECT_EQ(Left, 85);
}

TEST_F(PlayerWidget, ClicksDoNothingBeforeAnythingIsOpen) {
  // A click on a disabled button is dropped without a message, unlike Space, which reports that
  // nothing is open.
  const std::string Shown = ErrorBoxShownBy([this] {
    for (TPlayerButton Button : AllButtons) Press(Player, Button);
  }).Text;
  EXPECT_EQ(Shown, "");
  EXPECT_FALSE(Player.IsOpen());
  EXPECT_EQ(EnabledButtons(Player), "---");
}

struct TMouseCase {
  const char* Name;
  TPlayerButton PressOn;
  // With buttons about 28 wide and 30 high, {3, 2} stays on the button, {28, 0} lands on its right
  // neighbour and {0, 40} falls below the widget.
  QPoint ReleaseOffset;  // from the centre of the pressed button
  TPlayerMode Mode;
};

// GoogleTest finds this by argument lookup and prints the name where it would otherwise dump the
// struct's bytes.
void PrintTo(const TMouseCase& Case, std::ostream* Out) { *Out << Case.Name; }

class PlayerMouse : public PlayerWidget, public testing::WithParamInterface<TMouseCase> {};

TEST_P(PlayerMouse, RunsACommandOnlyOnReleaseOverTheSameEnabledButton) {
  Player.Open();
  const TMouseCase& Case = GetParam();
  QTest::mousePress(&Player, Qt::LeftButton, {}, Centre(Case.PressOn));
  EXPECT_EQ(Player.Mode(), TPlayerMode::Stopped) << "acted on the press";
  // The release goes to the player even when the point lies outside it, as it does for a real
  // mouse that was pressed on a widget and dragged away.
  QTest::mouseRelease(&Player, Qt::LeftButton, {}, Centre(Case.PressOn) + Case.ReleaseOffset);
  EXPECT_EQ(Player.Mode(), Case.Mode);
}

const TMouseCase MouseCases[] = {
    {"ReleasedOnPlay", TPlayerButton::Play, {3, 2}, TPlayerMode::Playing},
    {"ReleasedOnPause", TPlayerButton::Play, {28, 0}, TPlayerMode::Stopped},
    {"ReleasedOutside", TPlayerButton::Play, {0, 40}, TPlayerMode::Stopped},
    {"DisabledPause", TPlayerButton::Pause, {0, 0}, TPlayerMode::Stopped},
};

INSTANTIATE_TEST_SUITE_P(Table, PlayerMouse, testing::ValuesIn(MouseCases), TCaseName());

TEST_F(PlayerWidget, TakesTheFocusAndArrowsMoveBetweenItsButtons) {
  EXPECT_EQ(Player.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  // One running sequence: each key starts from the button the last one reached. Up and Down act as
  // Left and Right, and the focus stops at either end, as the first Left and the second Right
  // show.
  const std::pair<int, TPlayerButton> Moves[] = {
      {Qt::Key_Left, TPlayerButton::Play},  {Qt::Key_Right, TPlayerButton::Pause},
      {Qt::Key_Down, TPlayerButton::Prev},  {Qt::Key_Right, TPlayerButton::Prev},
      {Qt::Key_Up, TPlayerButton::Pause},   {Qt::Key_Left, TPlayerButton::Play},
  };
  for (const auto& [Which, Focused] : Moves) {
    Key(Which);
    EXPECT_EQ(Player.FocusedButton(), Focused) << "after key " << Which;
  }
}

TEST_F(PlayerWidget, SpaceWithNothingOpenShowsNoDeviceOpen) {
  for (int Step = 0; Step < 3; ++Step) {
    // The box's text ends in a full stop, which the exception text in the player state tests does
    // not have.
    EXPECT_EQ(ErrorBoxShownBy([this] { Key(Qt::Key_Space); }).Text, "No MCI device open.")
        << "on button " << Step;
    Key(Qt::Key_Right);
  }
  EXPECT_FALSE(Player.IsOpen());
  EXPECT_EQ(EnabledButtons(Player), "---");
}

// Space reaches the focused button even when it is drawn disabled.
TEST_F(PlayerWidget, SpacePerformsTheFocusedCommand) {
  Player.Open();
  // Play has the focus from the start, so no arrow key is needed first.
  Key(Qt::Key_Space);
  EXPECT_EQ(Player.Mode(), TPlayerMode::Playing);
  EXPECT_EQ(EnabledButtons(Player), "-++");
  Key(Qt::Key_Space);  // Play again, drawn disabled: plays on
  EXPECT_EQ(Player.Mode(), TPlayerMode::Playing);
  Key(Qt::Key_Right);
  Key(Qt::Key_Space);
  EXPECT_EQ(Player.Mode(), TPlayerMode::Paused);
  Key(Qt::Key_Right);
  Key(Qt::Key_Space);
  EXPECT_EQ(Player.Mode(), TPlayerMode::Stopped);
  EXPECT_EQ(EnabledButtons(Player), "+-+");
}

// The glyphs take the palette's button text colour when enabled and its
// disabled form otherwise. The style's bevel has a few pixels of the
// disabled colour too, so an enabled button is told by its glyph alone.
TEST_F(PlayerWidget, DrawsEachButtonEnabledOrDisabled) {
  const QColor On = Player.palette().color(QPalette::Active, QPalette::ButtonText);
  const QColor Off = Player.palette().color(QPalette::Disabled, QPalette::ButtonText);
  // If the palette gave both states one colour, counting pixels could not tell them apart.
  ASSERT_NE(On, Off);
  // Grabs a fresh picture and counts exact colour matches, so a pixel blended with the background
  // counts for neither side. Enabled needs more than 10 pixels of its colour; disabled needs more
  // than 10 of the other and none of the enabled one. Anything else gives '?', which matches no
  // expected string.
  const auto Drawn = [this, &On, &Off] {
    const QImage Picture = Player.grab().toImage();
    std::string Shown;
    for (TPlayerButton Button : AllButtons) {
      int Enabled = 0, Disabled = 0;
      const QRect Area = Player.ButtonRect(Button);
      for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X) {
          // Takes picture pixels and widget coordinates as the same, which holds at a device pixel
          // ratio of 1.
          const QColor Pixel = Picture.pixelColor(X, Y);
          Enabled += Pixel == On;
          Disabled += Pixel == Off;
        }
      Shown += Enabled > 10 ? '+' : Disabled > 10 && Enabled == 0 ? '-' : '?';
    }
    return Shown;
  };
  EXPECT_EQ(Drawn(), "---");
  Player.Open();
  EXPECT_EQ(Drawn(), "+-+");
  Press(Player, TPlayerButton::Play);
  EXPECT_EQ(Drawn(), "-++");
  Player.Close();
  EXPECT_EQ(Drawn(), "---");
}

}  // namespace
