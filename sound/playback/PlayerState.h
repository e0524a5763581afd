#pragma once
// The player's state machine, free of any screen: whether a sound is open,
// whether it plays, and which of the three buttons are enabled. The widget
// draws this state and turns mouse and keys into its commands.
#include <array>
#include <string>

#include "sound/playback/SoundService.h"

enum class TPlayerButton { Play, Pause, Prev };
constexpr int PlayerButtonCount = 3;

enum class TPlayerMode { NotOpen, Stopped, Playing, Paused };

class TPlayerState {
 public:
  explicit TPlayerState(TSoundService& Service) : FService(Service) {}
  TPlayerState(const TPlayerState&) = delete;
  TPlayerState& operator=(const TPlayerState&) = delete;

  // Play on a sound that has played to its end starts it again from the
  // beginning.
  static constexpr bool AutoRewind = true;

  // Closes a sound still open, then opens the file. A refusal raises
  // EMCIDeviceError with the service's text, or "Unknown error code" when it
  // has none, and leaves the player closed with all buttons disabled.
  void Open(const std::string& FileName);
  // Nothing when nothing is open. A close the service refuses is silent and
  // leaves the sound open.
  void Close();
  // A button's command. With nothing open it raises "No MCI device open";
  // a command the service refuses is silent and changes no button.
  void Perform(TPlayerButton Button);
  // The service's notice that the sound has played to its end.
  void Completed();

  bool IsOpen() const { return FMode != TPlayerMode::NotOpen; }
  TPlayerMode Mode() const { return FMode; }
  bool Enabled(TPlayerButton Button) const { return FEnabled[Index(Button)]; }

 private:
  static int Index(TPlayerButton Button) { return static_cast<int>(Button); }
  bool Play();
  bool Pause();
  bool Prev();
  void SetEnabled(TPlayerButton Button, bool Enabled) { FEnabled[Index(Button)] = Enabled; }
  void EnableAll(bool Enabled) { FEnabled.fill(Enabled); }

  TSoundService& FService;
  TPlayerMode FMode = TPlayerMode::NotOpen;
  bool FAtEnd = false;
  std::array<bool, PlayerButtonCount> FEnabled{};
};
