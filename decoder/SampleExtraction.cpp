#include "decoder/SampleExtraction.h"

#include <algorithm>

#include "platform/WorkerPool.h"

namespace {

void ExtractTrack(std::int32_t TrackColumn, const TUnwrapped& Unwrapped, std::uint8_t* Out) {
  const auto Middle = static_cast<std::size_t>(TrackColumn - Unwrapped.Columns().First);
  for (std::int32_t Row = 0; Row < Unwrapped.Height(); ++Row) {
    const std::uint8_t* Pixels = Unwrapped.Row(Row);
    const std::int32_t Sum = Pixels[Middle] + Pixels[Middle - 1] + Pixels[Middle + 1];
    Out[Row] = static_cast<std::uint8_t>(Sum / 3 - SampleBias);
  }
}

}  // namespace

// Each turn is its own, so the threads of the pool take every other one.
void ExtractSamples(const TTrackColumns& Tracks, const TUnwrapped& Unwrapped,
                    std::span<std::uint8_t> Samples) {
  const std::size_t TurnLength = static_cast<std::size_t>(Unwrapped.Height());
  TWorkerPool& Pool = TWorkerPool::Shared();
  Pool.RunOnAll([&](int Thread) {
    for (int Track = Thread; Track < TrackLimit; Track += Pool.Threads()) {
      std::uint8_t* Out = Samples.data() + static_cast<std::size_t>(Track) * TurnLength;
      if (Track < Tracks.Count)
        ExtractTrack(Tracks.Columns[static_cast<std::size_t>(Track)], Unwrapped, Out);
      else
        std::fill_n(Out, TurnLength, SilenceSample);
    }
  });
}
