#include "decoder/SampleExtraction.h"

#include <algorithm>
#include <atomic>

#include "platform/WorkerPool.h"

namespace {

std::uint8_t SampleAt(const std::uint8_t* Pixels, std::size_t Middle) {
  const std::int32_t Sum = Pixels[Middle] + Pixels[Middle - 1] + Pixels[Middle + 1];
  return static_cast<std::uint8_t>(Sum / 3 - SampleBias);
}

// Rows [First, End) of every found track, the raster read in its order.
void ExtractRows(const TTrackColumns& Tracks, const TUnwrapped& Unwrapped, std::int32_t First, std::int32_t End,
                 std::uint8_t* Samples) {
  std::array<std::size_t, TrackLimit> Middles{};
  for (int Track = 0; Track < Tracks.Count; ++Track)
    Middles[static_cast<std::size_t>(Track)] =
        static_cast<std::size_t>(Tracks.Columns[static_cast<std::size_t>(Track)] - Unwrapped.Columns().First);
  const auto TurnLength = static_cast<std::size_t>(Unwrapped.Height());
  for (std::int32_t Row = First; Row < End; ++Row) {
    const std::uint8_t* Pixels = Unwrapped.Row(Row);
    std::uint8_t* Out = Samples + Row;
    for (int Track = 0; Track < Tracks.Count; ++Track, Out += TurnLength)
      *Out = SampleAt(Pixels, Middles[static_cast<std::size_t>(Track)]);
  }
}

}  // namespace

// The threads of the pool take runs of rows as they come free, so that a
// worker woken late leaves its share to the others.
void ExtractSamples(const TTrackColumns& Tracks, const TUnwrapped& Unwrapped,
                    std::span<std::uint8_t> Samples) {
  constexpr std::int32_t RowsPerRun = 512;
  const std::size_t TurnLength = static_cast<std::size_t>(Unwrapped.Height());
  std::atomic<std::int32_t> NextRun{0};
  TWorkerPool::Shared().RunOnAll([&](int) {
    for (std::int32_t First; (First = RowsPerRun * NextRun.fetch_add(1)) < Unwrapped.Height();)
      ExtractRows(Tracks, Unwrapped, First, std::min(Unwrapped.Height(), First + RowsPerRun), Samples.data());
  });
  // A turn whose track was not found is silence.
  std::fill(Samples.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(Tracks.Count) * TurnLength),
            Samples.begin() + static_cast<std::ptrdiff_t>(TrackLimit * TurnLength), SilenceSample);
}
