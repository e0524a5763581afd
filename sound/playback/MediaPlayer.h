#pragma once
// The window's media player control: three equal buttons Play, Pause and
// Prev side by side, drawn enabled or disabled from the player's state. A
// mouse press acts only on an enabled button and its command runs on release
// over the same button. With the focus, the arrow keys move between the
// buttons and Space performs the focused one's command even when it is drawn
// disabled.
#include <QWidget>

#include <optional>
#include <string>

#include "sound/playback/PlayerState.h"
#include "sound/playback/QtSoundService.h"

class TMediaPlayer : public QWidget {
  Q_OBJECT
 public:
  explicit TMediaPlayer(QWidget* Parent = nullptr);
  ~TMediaPlayer() override;  // closes an open sound

  // Only stores the name; nothing reaches the sound service.
  void SetFileName(const std::string& Name);
  const std::string& FileName() const;

  // Closes a sound still open, then opens FileName. A refusal raises
  // EMCIDeviceError and leaves the player closed with all buttons disabled.
  void Open();
  // Nothing when nothing is open; otherwise stops, releases the file and
  // disables all buttons. A refused close is silent.
  void Close();

  bool IsOpen() const { return FState.IsOpen(); }
  TPlayerMode Mode() const { return FState.Mode(); }
  bool ButtonEnabled(TPlayerButton Button) const { return FState.Enabled(Button); }
  TPlayerButton FocusedButton() const { return FFocused; }
  // Where a button lies within the control.
  QRect ButtonRect(TPlayerButton Button) const;

  QSize sizeHint() const override { return {85, 30}; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  std::optional<TPlayerButton> ButtonAt(QPoint Where) const;
  void MoveFocus(int Step);
  void DrawButton(QPainter& Painter, TPlayerButton Button);

  std::string FFileName;
  TQtSoundService FService;
  TPlayerState FState;
  std::optional<TPlayerButton> FPressed;
  TPlayerButton FFocused = TPlayerButton::Play;
};
