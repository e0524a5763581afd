/*
 * Each pool thread solves its own widened stretch of a copy of the sound and writes back a stretch
 * no other thread touches, so the writes need no lock.
 */
#include "fidelity/SharedSolve.h"

#include <algorithm>

#include "platform/WorkerPool.h"

// Parts begin on the solve's block boundaries, and one block of context
// covers the windows' own (192 samples) and the data's ties (32) either side.
void SolveMostProbableShared(std::vector<double>& Sound, const TSoundData& Data, bool StartIsReading,
                             int PosteriorRefits) {
  TWorkerPool& Pool = TWorkerPool::Shared();
  const auto Count = static_cast<std::ptrdiff_t>(Sound.size());
  const int Parts = Pool.Threads();
  const std::ptrdiff_t Blocks = (Count + SolveBlock - 1) / SolveBlock;
  // Past this line every part has at least four blocks; an empty sound is solved here too.
  if (Parts == 1 || Blocks < 4 * Parts) return SolveMostProbable(Sound, Data, StartIsReading, PosteriorRefits);
  // Context is read from this copy, since Sound may already hold a neighbour's solved blocks.
  const std::vector<double> Start = Sound;
  Pool.RunOnAll([&](int Part) {
    // One part's end is the next one's start: 13 blocks over 3 parts begin at blocks 0, 4 and 8.
    const std::ptrdiff_t KeptFirst = Blocks * Part / Parts * SolveBlock;
    const std::ptrdiff_t KeptEnd = std::min(Count, Blocks * (Part + 1) / Parts * SolveBlock);
    const std::ptrdiff_t First = std::max<std::ptrdiff_t>(0, KeptFirst - SolveBlock);
    const std::ptrdiff_t End = std::min(Count, KeptEnd + SolveBlock);
    std::vector<double> Piece(Start.begin() + First, Start.begin() + End);
    SolveMostProbablePart(Piece, Data, First, StartIsReading, PosteriorRefits);
    std::copy(Piece.begin() + (KeptFirst - First), Piece.begin() + (KeptEnd - First), Sound.begin() + KeptFirst);
  });
}
