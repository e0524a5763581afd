#include "sound/playback/PlayerState.h"

#include "platform/Exceptions.h"

void TPlayerState::Open(const std::string& FileName) {
  Close();
  const TOpenReply Reply = FService.Open(FileName);
  if (!Reply.Accepted) {
    // The service holds nothing after a refusal, whatever the close did.
    FMode = TPlayerMode::NotOpen;
    EnableAll(false);
    if (Reply.RefusalText.empty()) Fail(TMessage::UnknownMciError);
    throw EMCIDeviceError(Reply.RefusalText);
  }
  FMode = TPlayerMode::Stopped;
  FAtEnd = false;
  SetEnabled(TPlayerButton::Play, true);
  SetEnabled(TPlayerButton::Pause, false);
  SetEnabled(TPlayerButton::Prev, true);
}

void TPlayerState::Close() {
  if (!IsOpen() || !FService.Close()) return;
  FMode = TPlayerMode::NotOpen;
  EnableAll(false);
}

void TPlayerState::Perform(TPlayerButton Button) {
  if (!IsOpen()) Fail(TMessage::NoMciDeviceOpen);
  switch (Button) {
    case TPlayerButton::Play:
      if (!Play()) return;
      SetEnabled(TPlayerButton::Play, false);
      SetEnabled(TPlayerButton::Pause, true);
      return;
    case TPlayerButton::Pause:
      if (!Pause()) return;
      SetEnabled(TPlayerButton::Play, true);
      return;
    case TPlayerButton::Prev:
      if (!Prev()) return;
      SetEnabled(TPlayerButton::Play, true);
      SetEnabled(TPlayerButton::Pause, false);
      return;
  }
}

void TPlayerState::Completed() {
  // A notice can only mean something while playing; one that was overtaken
  // by a later command changes nothing.
  if (FMode != TPlayerMode::Playing) return;
  FMode = TPlayerMode::Stopped;
  FAtEnd = true;
  SetEnabled(TPlayerButton::Play, true);
  SetEnabled(TPlayerButton::Pause, false);
}

bool TPlayerState::Play() {
  if (AutoRewind && FAtEnd) {
    if (!FService.SeekToStart()) return false;
    FAtEnd = false;
  }
  if (!FService.Play()) return false;
  FMode = TPlayerMode::Playing;
  return true;
}

// Pause toggles: a refused resume falls back to playing on from where the
// sound stands. In any other state there is nothing to pause.
bool TPlayerState::Pause() {
  switch (FMode) {
    case TPlayerMode::Playing:
      if (!FService.Pause()) return false;
      FMode = TPlayerMode::Paused;
      return true;
    case TPlayerMode::Paused:
      if (!FService.Resume() && !FService.Play()) return false;
      FMode = TPlayerMode::Playing;
      return true;
    default:
      return false;
  }
}

bool TPlayerState::Prev() {
  if (!FService.SeekToStart()) return false;
  FMode = TPlayerMode::Stopped;
  FAtEnd = false;
  return true;
}
