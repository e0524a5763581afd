// Filling the samples no pixel holds: a resonant sound with holes of one to
// four samples, the pattern the inner turns leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "fidelity/GapFilling.h"

namespace {

std::vector<double> Chord(std::size_t Length) {
  std::vector<double> Sound(Length);
  for (std::size_t At = 0; At < Length; ++At) {
    const double Time = static_cast<double>(At) / 22050;
    Sound[At] = 128 + 40 * std::sin(2 * std::numbers::pi * 440 * Time) +
                25 * std::sin(2 * std::numbers::pi * 1870 * Time + 1) +
                15 * std::sin(2 * std::numbers::pi * 3300 * Time + 2);
  }
  return Sound;
}

// Holes of 1 to 4 samples every 13 to 29 samples, about a tenth of the sound.
std::vector<std::uint8_t> HeldPattern(std::size_t Length) {
  std::vector<std::uint8_t> Held(Length, 1);
  std::size_t At = 20, Step = 0;
  while (At + 4 < Length) {
    for (std::size_t Hole = 0; Hole < 1 + Step % 4; ++Hole) Held[At + Hole] = 0;
    At += 13 + (Step * 7) % 17;
    ++Step;
  }
  return Held;
}

double ErrorPower(const std::vector<double>& Filled, const std::vector<double>& Truth) {
  double Sum = 0;
  for (std::size_t At = 0; At < Truth.size(); ++At) Sum += (Filled[At] - Truth[At]) * (Filled[At] - Truth[At]);
  return Sum;
}

}  // namespace

TEST(GapFilling, PredictsAResonantSoundFarBetterThanStraightLinesAndKeepsTheHeldSamples) {
  const std::size_t Length = 6000;
  const std::vector<double> Truth = Chord(Length);
  const std::vector<std::uint8_t> Held = HeldPattern(Length);
  std::vector<double> Sound(Length, 0);
  for (std::size_t At = 0; At < Length; ++At)
    if (Held[At]) Sound[At] = Truth[At];

  std::vector<double> Linear = Sound;
  std::vector<double> Filled = Sound;
  const TFillCounts Fills = FillGaps(Filled, Held);
  EXPECT_EQ(Fills.Linear, 0);
  EXPECT_EQ(Fills.Autoregressive, std::count(Held.begin(), Held.end(), 0));
  for (std::size_t At = 0; At < Length; ++At) {
    if (Held[At]) {
      ASSERT_EQ(Filled[At], Truth[At]) << At;
    }
  }

  // The straight lines between the neighbours, as a yardstick.
  for (std::size_t At = 0; At < Length; ++At) {
    if (Held[At]) continue;
    std::size_t End = At;
    while (!Held[End]) ++End;
    for (std::size_t Gap = At; Gap < End; ++Gap)
      Linear[Gap] = Truth[At - 1] + (Truth[End] - Truth[At - 1]) * static_cast<double>(Gap - At + 1) /
                                        static_cast<double>(End - At + 1);
    At = End;
  }
  EXPECT_LT(ErrorPower(Filled, Truth), ErrorPower(Linear, Truth) / 1000);
}

TEST(GapFilling, KeepsStraightLinesWhereTooFewSamplesAreHeldToFitTheSound) {
  std::vector<double> Sound(1024, 0);
  std::vector<std::uint8_t> Held(1024, 0);
  Sound[100] = 100, Held[100] = 1;
  Sound[300] = 200, Held[300] = 1;
  const TFillCounts Fills = FillGaps(Sound, Held);
  EXPECT_EQ(Fills.Autoregressive, 0);
  EXPECT_EQ(Fills.Linear, 1022);
  EXPECT_DOUBLE_EQ(Sound[0], 100);
  EXPECT_DOUBLE_EQ(Sound[200], 150);
  EXPECT_DOUBLE_EQ(Sound[1023], 200);
}

// A stretch of 600 samples cut out of the chord, too long for any block's
// window, as a crop leaves one: continued from both sides, not a line.
TEST(GapFilling, ContinuesTheSoundAcrossAStretchTooLongForABlock) {
  const std::size_t Length = 6000, CutFirst = 2500, CutEnd = 3100;
  const std::vector<double> Truth = Chord(Length);
  std::vector<std::uint8_t> Held(Length, 1);
  std::fill(Held.begin() + CutFirst, Held.begin() + CutEnd, 0);
  std::vector<double> Filled = Truth;
  std::fill(Filled.begin() + CutFirst, Filled.begin() + CutEnd, 0);
  const TFillCounts Fills = FillGaps(Filled, Held);
  EXPECT_EQ(Fills.Autoregressive, static_cast<long>(CutEnd - CutFirst));
  double Error = 0, Power = 0;
  for (std::size_t At = CutFirst; At < CutEnd; ++At) {
    Error += (Filled[At] - Truth[At]) * (Filled[At] - Truth[At]);
    Power += (Truth[At] - 128) * (Truth[At] - 128);
  }
  EXPECT_LT(Error, Power / 100);  // a straight line misses by about the sound itself
}
