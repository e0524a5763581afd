#include "sound/playback/MediaPlayer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/qt/ErrorBoxDialog.h"
#include "sound/playback/PlayerGlyphs.h"

namespace {

constexpr TPlayerButton Buttons[PlayerButtonCount] = {TPlayerButton::Play, TPlayerButton::Pause,
                                                      TPlayerButton::Prev};

int Index(TPlayerButton Button) { return static_cast<int>(Button); }

}  // namespace

TMediaPlayer::TMediaPlayer(QWidget* Parent)
    : QWidget(Parent),
      FService([this] {
        FState.Completed();
        update();
      }),
      FState(FService) {
  setFocusPolicy(Qt::StrongFocus);
  resize(sizeHint());
}

TMediaPlayer::~TMediaPlayer() { Close(); }

void TMediaPlayer::SetFileName(const std::string& Name) { FFileName = Name; }

const std::string& TMediaPlayer::FileName() const { return FFileName; }

// The repaint comes later from the event loop and draws the buttons as the
// command leaves them, a refused open included.
void TMediaPlayer::Open() {
  update();
  FState.Open(FFileName);
}

void TMediaPlayer::Close() {
  update();
  FState.Close();
}

// The buttons share the width; the division spreads the remainder, so they
// fill the control without a gap.
QRect TMediaPlayer::ButtonRect(TPlayerButton Button) const {
  const int Left = width() * Index(Button) / PlayerButtonCount;
  const int Right = width() * (Index(Button) + 1) / PlayerButtonCount;
  return QRect(Left, 0, Right - Left, height());
}

std::optional<TPlayerButton> TMediaPlayer::ButtonAt(QPoint Where) const {
  for (TPlayerButton Button : Buttons)
    if (ButtonRect(Button).contains(Where)) return Button;
  return std::nullopt;
}

void TMediaPlayer::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  for (TPlayerButton Button : Buttons) DrawButton(Painter, Button);
}

void TMediaPlayer::DrawButton(QPainter& Painter, TPlayerButton Button) {
  QStyleOptionButton Option;
  Option.initFrom(this);
  Option.rect = ButtonRect(Button);
  const bool Enabled = FState.Enabled(Button);
  Option.state.setFlag(QStyle::State_Enabled, Enabled);
  Option.state.setFlag(QStyle::State_Sunken, FPressed == Button);
  Option.state.setFlag(QStyle::State_Raised, FPressed != Button);
  Option.state.setFlag(QStyle::State_HasFocus, hasFocus() && FFocused == Button);
  style()->drawControl(QStyle::CE_PushButtonBevel, &Option, &Painter, this);
  if (Option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect Focus;
    Focus.initFrom(this);
    Focus.rect = Option.rect.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Focus, &Painter, this);
  }
  const QPalette::ColorGroup Group = Enabled ? QPalette::Active : QPalette::Disabled;
  DrawPlayerGlyph(Painter, Button, Option.rect, palette().color(Group, QPalette::ButtonText));
}

void TMediaPlayer::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  const auto Button = ButtonAt(Event->position().toPoint());
  if (!Button || !FState.Enabled(*Button)) return;
  FPressed = Button;
  update();
}

void TMediaPlayer::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !FPressed) return;
  const TPlayerButton Pressed = *FPressed;
  FPressed.reset();
  // Only an enabled button was taken, so a sound is open and the command
  // cannot raise.
  if (ButtonAt(Event->position().toPoint()) == Pressed) FState.Perform(Pressed);
  update();
}

void TMediaPlayer::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      MoveFocus(-1);
      return;
    case Qt::Key_Right:
    case Qt::Key_Down:
      MoveFocus(+1);
      return;
    case Qt::Key_Space:
      // The keyboard reaches buttons drawn disabled too; with nothing open
      // that fails, and the failure ends here in the error box, as Qt lets
      // no exception cross its event loop.
      try {
        FState.Perform(FFocused);
      } catch (const EMCIDeviceError& Error) {
        ShowErrorBox(this, Error.what());
      }
      update();
      return;
    default:
      QWidget::keyPressEvent(Event);
  }
}

void TMediaPlayer::MoveFocus(int Step) {
  const int To = std::clamp(Index(FFocused) + Step, 0, PlayerButtonCount - 1);
  FFocused = Buttons[To];
  update();
}
