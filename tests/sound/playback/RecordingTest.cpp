// The sound service's real output: a WAV file played through the player's
// buttons to the test sound server's null sink, whose monitor is recorded.
// The sink and the recording share the file's own format, so the recorded
// bytes are the played samples unchanged; the marked samples never take the
// silent value, so dropping silence from both sides must leave the same
// sequence.
#include <gtest/gtest.h>

#include <algorithm>

#include "MonitorRecording.h"
#include "PlayerButtons.h"
#include "SoundFiles.h"

using namespace std::chrono_literals;

namespace {

// How far off its pause point a resumed stream may be heard to start.
constexpr std::size_t RewindAllowance = 22050 * MonitorLatencyMs / 1000;

bool IsPrefix(std::span<const std::uint8_t> Part, std::span<const std::uint8_t> Whole) {
  return Part.size() <= Whole.size() && std::ranges::equal(Part, Whole.first(Part.size()));
}

// Says where two sample sequences part, instead of printing them whole.
testing::AssertionResult SameSequence(std::span<const std::uint8_t> Heard,
                                      std::span<const std::uint8_t> Expected) {
  const auto [HeardAt, ExpectedAt] = std::ranges::mismatch(Heard, Expected);
  if (HeardAt == Heard.end() && ExpectedAt == Expected.end()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "heard " << Heard.size() << " marked samples, expected "
                                     << Expected.size() << "; they part at "
                                     << (HeardAt - Heard.begin());
}

// Half a second of silence ahead of the marks takes up whatever the server
// swallows while a stream starts.
class Recording : public testing::Test {
 protected:
  void SetUp() override {
    WriteDecodedWave("marked.wav", Sound);
    ASSERT_TRUE(Monitor.Started()) << "parec delivers nothing";
    Player.show();
    Player.SetFileName("marked.wav");
    Player.Open();
  }

  bool PlayedToTheEnd() {
    return WaitFor([this] { return Player.Mode() == TPlayerMode::Stopped; }, 5s);
  }

  TTempFolder Folder{TTempFolder::AsCurrentFolder};
  const std::vector<std::uint8_t> Sound = MarkedSound(11025, 33075);
  const std::vector<std::uint8_t> Marks = WithoutSilence(Sound);
  TMonitorRecording Monitor;
  TMediaPlayer Player;
};

TEST_F(Recording, PauseHoldsTheFlowAndResumeGoesOnWhereItStopped) {
  RunEventsFor(300ms);
  EXPECT_TRUE(AllSilent(Monitor.Bytes())) << "sound before Play";

  Press(Player, TPlayerButton::Play);
  RunEventsFor(1000ms);
  Press(Player, TPlayerButton::Pause);
  ASSERT_EQ(Player.Mode(), TPlayerMode::Paused);
  EXPECT_TRUE(Monitor.StaysSilent());
  const std::vector<std::uint8_t> BeforeResume = WithoutSilence(Monitor.Bytes());
  ASSERT_FALSE(BeforeResume.empty());
  ASSERT_LT(BeforeResume.size(), Marks.size());
  EXPECT_TRUE(IsPrefix(BeforeResume, Marks));

  Press(Player, TPlayerButton::Pause);
  ASSERT_EQ(Player.Mode(), TPlayerMode::Playing);
  ASSERT_TRUE(PlayedToTheEnd()) << "no completion notice";
  EXPECT_TRUE(Player.ButtonEnabled(TPlayerButton::Play));
  EXPECT_FALSE(Player.ButtonEnabled(TPlayerButton::Pause));
  RunEventsFor(300ms);

  // What the null sink had rendered ahead when the stream paused may be
  // heard twice or not at all (MonitorLatencyMs), so the resumed part may
  // start that far off the point where the flow stopped, and must from
  // there be the rest of the sound without a gap.
  const std::vector<std::uint8_t> Heard = WithoutSilence(Monitor.Bytes());
  const std::span<const std::uint8_t> Resumed = std::span(Heard).subspan(BeforeResume.size());
  ASSERT_LE(Resumed.size(), Marks.size());
  const std::size_t ResumedAt = Marks.size() - Resumed.size();
  EXPECT_LE(ResumedAt, BeforeResume.size() + RewindAllowance);
  EXPECT_GE(ResumedAt + RewindAllowance, BeforeResume.size());
  EXPECT_TRUE(SameSequence(Resumed, std::span(Marks).subspan(ResumedAt)));
}

TEST_F(Recording, PrevAndPlayAfterTheEndStartAgainFromTheBeginning) {
  Press(Player, TPlayerButton::Play);
  RunEventsFor(1000ms);
  Press(Player, TPlayerButton::Prev);
  ASSERT_EQ(Player.Mode(), TPlayerMode::Stopped);
  EXPECT_TRUE(Monitor.StaysSilent());
  const std::vector<std::uint8_t> BeforePrev = WithoutSilence(Monitor.Bytes());
  EXPECT_FALSE(BeforePrev.empty());
  EXPECT_TRUE(IsPrefix(BeforePrev, Marks));

  Press(Player, TPlayerButton::Play);
  ASSERT_TRUE(PlayedToTheEnd()) << "no completion notice";
  // The notice comes when the server has taken the last samples, a little
  // before it has played them; an immediate Play would cut them off.
  RunEventsFor(300ms);
  Press(Player, TPlayerButton::Play);
  ASSERT_TRUE(PlayedToTheEnd()) << "no completion notice after the rewind";
  RunEventsFor(300ms);

  std::vector<std::uint8_t> Expected = BeforePrev;
  Expected.insert(Expected.end(), Marks.begin(), Marks.end());
  Expected.insert(Expected.end(), Marks.begin(), Marks.end());
  EXPECT_TRUE(SameSequence(WithoutSilence(Monitor.Bytes()), Expected));
}

}  // namespace
