#pragma once
// The most probable sound behind a grainy reading (see the .cpp for the model).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Memory.h"

// What the pixels say about the sound, as the normal equations of their
// weighted least squares: Normal holds entry (n, n - Lag) of the symmetric
// matrix for every sample n and Lag 0..StoredLags, Right the right side. A
// footprint's pixels see several samples, at most Lags apart, the widest
// band the solve takes; a sharp picture's each see one (StoredLags 0).
struct TSoundData {
  static constexpr int Lags = 32;
  int StoredLags;
  TLargeVector<float> Normal;
  TLargeVector<double> Right;
  explicit TSoundData(std::size_t Samples, int Stored = Lags)
      : StoredLags(Stored), Normal(Samples * static_cast<std::size_t>(Stored + 1), 0), Right(Samples, 0) {}
  float& Entry(std::size_t Sample, int Lag) { return Normal[Sample * static_cast<std::size_t>(StoredLags + 1) + static_cast<std::size_t>(Lag)]; }
  float Entry(std::size_t Sample, int Lag) const { return Normal[Sample * static_cast<std::size_t>(StoredLags + 1) + static_cast<std::size_t>(Lag)]; }
};

// The solve works block by block, each block solved in a window that reaches
// a little way into the blocks either side (see the .cpp).
constexpr std::ptrdiff_t SolveBlock = 1024;

// Sound holds a first estimate: the reading that Data describes (its grain
// is then allowed for when the prior is first fitted to it), or an earlier
// most probable sound. Replaces it by the most probable sound under Data
// and the autoregressive prior. With PosteriorRefits, the prior is fitted
// that many times more to what the solution says of the sound, its
// covariance included (an EM step), and each window solved again: where
// each pixel sees several samples (a resampled picture), a solution is
// far smoother than the sound, and a prior fitted to it alone keeps the
// next solution as smooth.
void SolveMostProbable(std::vector<double>& Sound, const TSoundData& Data, bool StartIsReading,
                       int PosteriorRefits = 0);

// The same for a stretch of the sound whose first sample is sample
// DataFirst of Data.
void SolveMostProbablePart(std::vector<double>& Sound, const TSoundData& Data, std::ptrdiff_t DataFirst,
                           bool StartIsReading, int PosteriorRefits = 0);
