#include "fidelity/SharedSolve.h"

#include <algorithm>

#include "platform/WorkerPool.h"

namespace {

// The solve's blocks (NoisySolve.cpp): parts begin on their boundaries, and
// one block of context covers the windows' own (192 samples) and the data's
// ties (32) either side.
constexpr std::ptrdiff_t Block = 1024;

}  // namespace

void SolveMostProbableShared(std::vector<double>& Sound, const TSoundData& Data, bool StartIsReading) {
  TWorkerPool& Pool = TWorkerPool::Shared();
  const auto Count = static_cast<std::ptrdiff_t>(Sound.size());
  const int Parts = Pool.Threads();
  const std::ptrdiff_t Blocks = (Count + Block - 1) / Block;
  if (Parts == 1 || Blocks < 4 * Parts) return SolveMostProbable(Sound, Data, StartIsReading);
  const std::vector<double> Start = Sound;
  Pool.RunOnAll([&](int Part) {
    const std::ptrdiff_t KeptFirst = Blocks * Part / Parts * Block;
    const std::ptrdiff_t KeptEnd = std::min(Count, Blocks * (Part + 1) / Parts * Block);
    const std::ptrdiff_t First = std::max<std::ptrdiff_t>(0, KeptFirst - Block);
    const std::ptrdiff_t End = std::min(Count, KeptEnd + Block);
    std::vector<double> Piece(Start.begin() + First, Start.begin() + End);
    SolveMostProbablePart(Piece, Data, First, StartIsReading);
    std::copy(Piece.begin() + (KeptFirst - First), Piece.begin() + (KeptEnd - First), Sound.begin() + KeptFirst);
  });
}
