// The player's state machine against a scripted sound service: the buttons
// and the mode after each sequence of commands, the service calls they make,
// and what a refusal leaves behind.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "platform/Exceptions.h"
#include "sound/playback/PlayerState.h"

namespace {

// Logs every call; refuses the commands named in Refused.
class TScriptedService : public TSoundService {
 public:
  // Holds command names as Answer receives them, such as "SeekToStart". Open does not look here;
  // its outcome is set through OpenReply.
  std::set<std::string> Refused;
  // The default value has to mean success, because the sequences open their sound without setting
  // it.
  TOpenReply OpenReply;
  std::vector<std::string> Calls;

  TOpenReply Open(const std::string& FileName) override {
    Calls.push_back("Open " + FileName);
    return OpenReply;
  }
  bool Close() override { return Answer("Close"); }
  bool Play() override { return Answer("Play"); }
  bool Pause() override { return Answer("Pause"); }
  bool Resume() override { return Answer("Resume"); }
  bool SeekToStart() override { return Answer("SeekToStart"); }

 private:
  // Logs before it decides, so a refused command appears in Calls too: RefusedPlay expects one
  // "Play".
  bool Answer(const std::string& Command) {
    Calls.push_back(Command);
    return !Refused.contains(Command);
  }
};

enum class TStep { Open, Play, Pause, Prev, Completed, Close };

// Catches nothing, so a command that the service refuses must come back without an exception; the
// refusal shows only in the mode, the buttons and the calls.
void Apply(TPlayerState& Player, TStep Step) {
  switch (Step) {
    case TStep::Open: Player.Open("a.wav"); break;
    case TStep::Play: Player.Perform(TPlayerButton::Play); break;
    case TStep::Pause: Player.Perform(TPlayerButton::Pause); break;
    case TStep::Prev: Player.Perform(TPlayerButton::Prev); break;
    // The notice that the sound has reached its end, handed straight to the player without the
    // service taking part.
    case TStep::Completed: Player.Completed(); break;
    case TStep::Close: Player.Close(); break;
  }
}

// "PAP": which of Play, Pause, Prev are enabled, as capital letters, with a
// dash for a disabled one.
std::string Buttons(const TPlayerState& Player) {
  std::string Shown;
  Shown += Player.Enabled(TPlayerButton::Play) ? 'P' : '-';
  Shown += Player.Enabled(TPlayerButton::Pause) ? 'A' : '-';
  Shown += Player.Enabled(TPlayerButton::Prev) ? 'R' : '-';
  return Shown;
}

struct TSequence {
  // Becomes part of the test's name through TCaseName, so it must be unique in its table and made
  // of letters and digits.
  const char* Name;
  std::set<std::string> Refused;  // by the service, in the last step only
  std::vector<TStep> Steps;
  std::vector<std::string> Calls;  // the service calls of the steps after the first
  std::string Buttons;
  TPlayerMode Mode;
};

void PrintTo(const TSequence& Case, std::ostream* Out) { *Out << Case.Name; }

using enum TStep;
using M = TPlayerMode;

// The buttons do not follow from the mode alone: Playing reached by Play gives "-AR", but Playing
// reached by a second Pause leaves Play enabled, "PAR". Completed counts only while playing. It
// makes no service call, but the next Play then sends SeekToStart first; after Prev, which has
// already sent it, Play goes out alone. A command refused to the end leaves mode and buttons as
// they were: a refused Resume still tries Play, while a refused rewind sends no Play at all.
const TSequence Sequences[] = {
    {"JustOpened", {}, {Open}, {}, "P-R", M::Stopped},
    {"Playing", {}, {Open, Play}, {"Play"}, "-AR", M::Playing},
    {"Paused", {}, {Open, Play, Pause}, {"Play", "Pause"}, "PAR", M::Paused},
    {"PlayingAgainAfterSecondPause", {}, {Open, Play, Pause, Pause},
     {"Play", "Pause", "Resume"}, "PAR", M::Playing},
    {"PlayOnPausedPlaysOn", {}, {Open, Play, Pause, Play}, {"Play", "Pause", "Play"}, "-AR",
     M::Playing},
    {"PrevDuringPlay", {}, {Open, Play, Prev}, {"Play", "SeekToStart"}, "P-R", M::Stopped},
    {"PrevWhilePaused", {}, {Open, Play, Pause, Prev}, {"Play", "Pause", "SeekToStart"}, "P-R",
     M::Stopped},
    {"PlayedToTheEnd", {}, {Open, Play, Completed}, {"Play"}, "P-R", M::Stopped},
    {"PlayAfterTheEndRewindsFirst", {}, {Open, Play, Completed, Play},
     {"Play", "SeekToStart", "Play"}, "-AR", M::Playing},
    {"PlayAfterPrevDoesNotRewindAgain", {}, {Open, Play, Prev, Play},
     {"Play", "SeekToStart", "Play"}, "-AR", M::Playing},
    {"PauseOnStoppedDoesNothing", {}, {Open, Pause}, {}, "P-R", M::Stopped},
    {"NoticeWhilePausedIsIgnored", {}, {Open, Play, Pause, Completed}, {"Play", "Pause"}, "PAR",
     M::Paused},
    {"NoticeAfterPrevIsIgnored", {}, {Open, Play, Prev, Play, Completed, Prev, Completed},
     {"Play", "SeekToStart", "Play", "SeekToStart"}, "P-R", M::Stopped},
    {"Closed", {}, {Open, Play, Close}, {"Play", "Close"}, "---", M::NotOpen},
    {"CloseTwiceAsksOnce", {}, {Open, Close, Close}, {"Close"}, "---", M::NotOpen},
    {"ReopenClosesFirst", {}, {Open, Play, Open}, {"Play", "Close", "Open a.wav"}, "P-R",
     M::Stopped},

    {"RefusedPlay", {"Play"}, {Open, Play}, {"Play"}, "P-R", M::Stopped},
    {"RefusedPause", {"Pause"}, {Open, Play, Pause}, {"Play", "Pause"}, "-AR", M::Playing},
    {"RefusedResumeFallsBackToPlay", {"Resume"}, {Open, Play, Pause, Pause},
     {"Play", "Pause", "Resume", "Play"}, "PAR", M::Playing},
    {"RefusedResumeAndPlay", {"Resume", "Play"}, {Open, Play, Pause, Pause},
     {"Play", "Pause", "Resume", "Play"}, "PAR", M::Paused},
    {"RefusedPrev", {"SeekToStart"}, {Open, Play, Prev}, {"Play", "SeekToStart"}, "-AR",
     M::Playing},
    {"RefusedRewindKeepsTheEnd", {"SeekToStart"}, {Open, Play, Completed, Play},
     {"Play", "SeekToStart"}, "P-R", M::Stopped},
    {"RefusedCloseKeepsTheSound", {"Close"}, {Open, Play, Close}, {"Play", "Close"}, "-AR",
     M::Playing},
};

class PlayerSequence : public testing::TestWithParam<TSequence> {};

TEST_P(PlayerSequence, LeavesItsButtonsModeAndCalls) {
  const TSequence& Case = GetParam();
  TScriptedService Service;
  TPlayerState Player(Service);
  Apply(Player, Case.Steps.front());
  // Drops the "Open a.wav" of the first step, which is why only ReopenClosesFirst, with its second
  // Open, lists one.
  Service.Calls.clear();
  for (std::size_t At = 1; At < Case.Steps.size(); ++At) {
    // Refusing from the start would spoil the way there: RefusedResumeAndPlay needs its first Play
    // accepted and the same command refused in the last step. JustOpened has a single step and
    // never enters the loop.
    if (At + 1 == Case.Steps.size()) Service.Refused = Case.Refused;
    Apply(Player, Case.Steps[At]);
  }
  EXPECT_EQ(Buttons(Player), Case.Buttons);
  EXPECT_EQ(Player.Mode(), Case.Mode);
  EXPECT_EQ(Service.Calls, Case.Calls);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerSequence, testing::ValuesIn(Sequences),
                         TCaseName());

TEST(PlayerState, StartsClosedAndKeyboardCommandsNeedAnOpenSound) {
  TScriptedService Service;
  TPlayerState Player(Service);
  EXPECT_EQ(Buttons(Player), "---");
  // Perform reports a closed player for each button, although all three are disabled: the enabled
  // state guides the mouse and does not guard the command.
  for (TPlayerButton Button : {TPlayerButton::Play, TPlayerButton::Pause, TPlayerButton::Prev}) {
    try {
      Player.Perform(Button);
      ADD_FAILURE() << "a command with nothing open was carried out";
    } catch (const EMCIDeviceError& Error) {
      EXPECT_STREQ(Error.what(), "No MCI device open");
    }
  }
  // Unlike Perform, closing a closed player and a late end notice pass quietly, and neither they
  // nor the failed commands reach the service.
  Player.Close();
  Player.Completed();
  EXPECT_EQ(Buttons(Player), "---");
  EXPECT_TRUE(Service.Calls.empty());
}

struct TRefusedOpen {
  const char* Name;
  // What the service gives as its reason. It is raised unchanged, and an empty one is replaced by
  // "Unknown error code".
  std::string ServiceText;
  std::string Message;
};

void PrintTo(const TRefusedOpen& Case, std::ostream* Out) { *Out << Case.Name; }

class PlayerRefusedOpen : public testing::TestWithParam<TRefusedOpen> {};

// Over a sound that was playing, so that the refusal must also clear what the
// earlier sound had enabled.
TEST_P(PlayerRefusedOpen, RaisesTheTextAndLeavesThePlayerClosed) {
  TScriptedService Service;
  TPlayerState Player(Service);
  Player.Open("old.wav");
  Player.Perform(TPlayerButton::Play);
  // Set after old.wav has been opened, so only the second Open is refused.
  Service.OpenReply = {false, GetParam().ServiceText};
  try {
    Player.Open("new.wav");
    ADD_FAILURE() << "a refused open returned";
  } catch (const EMCIDeviceError& Error) {
    // The expected side is a std::string, so this compares the characters and not two pointers.
    EXPECT_EQ(Error.what(), GetParam().Message);
  }
  // The earlier sound is not kept or reopened: unlike a refused Play or Pause, a refused Open does
  // not leave the player as it was.
  EXPECT_FALSE(Player.IsOpen());
  EXPECT_EQ(Buttons(Player), "---");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerRefusedOpen,
    testing::Values(TRefusedOpen{"WithServiceText", "The sound file new.wav is not a WAV file",
                                 "The sound file new.wav is not a WAV file"},
                    TRefusedOpen{"WithoutText", "", "Unknown error code"}),
    TCaseName());

}  // namespace
