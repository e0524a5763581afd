// The solve shared among threads gives the one thread's sound to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fidelity/SharedSolve.h"

namespace {

TEST(SharedSolve, GivesTheSameSoundAsOneThread) {
  // A reading of a swelling tone through a blur of three samples, some
  // stretches unseen, about as banded as a resampled picture's.
  constexpr std::size_t Samples = 70 * 1024 + 100;
  std::mt19937_64 Engine(5);
  std::normal_distribution<double> Grain(0, 2);
  TSoundData Data(Samples);
  std::vector<double> Sound(Samples);
  for (std::size_t At = 0; At < Samples; ++At) {
    Sound[At] = 128 + 40 * std::sin(At * 0.05) * std::sin(At * 0.001) + Grain(Engine);
    if (At % 3000 < 200) continue;
    for (int Lag = 0; Lag <= 2 && Lag <= static_cast<int>(At); ++Lag) Data.Entry(At, Lag) = Lag == 0 ? 3.0f : 1.0f;
    Data.Right[At] = 5 * Sound[At];
  }
  std::vector<double> Shared = Sound;
  SolveMostProbable(Sound, Data, false);
  SolveMostProbableShared(Shared, Data, false);
  for (std::size_t At = 0; At < Samples; ++At) ASSERT_EQ(Shared[At], Sound[At]) << At;
}

}  // namespace
