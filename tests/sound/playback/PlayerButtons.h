#pragma once
// Driving the player widget as a user does, and reading its buttons.
#include <QTest>

#include <string>

#include "sound/playback/MediaPlayer.h"

constexpr TPlayerButton AllButtons[] = {TPlayerButton::Play, TPlayerButton::Pause,
                                        TPlayerButton::Prev};

inline void Press(TMediaPlayer& Player, TPlayerButton Button) {
  QTest::mouseClick(&Player, Qt::LeftButton, {}, Player.ButtonRect(Button).center());
}

// Play, Pause, Prev in order, '+' for an enabled button and '-' otherwise.
inline std::string EnabledButtons(const TMediaPlayer& Player) {
  std::string Shown;
  for (TPlayerButton Button : AllButtons) Shown += Player.ButtonEnabled(Button) ? '+' : '-';
  return Shown;
}
