#include "sound/playback/MediaPlayer.h"

TMediaPlayer::TMediaPlayer(QWidget* Parent) : QWidget(Parent) {}

TMediaPlayer::~TMediaPlayer() { Close(); }

void TMediaPlayer::SetFileName(const std::string& Name) { FFileName = Name; }

const std::string& TMediaPlayer::FileName() const { return FFileName; }

void TMediaPlayer::Open() {
  Close();
  FOpen = true;
}

void TMediaPlayer::Close() { FOpen = false; }

bool TMediaPlayer::IsOpen() const { return FOpen; }
