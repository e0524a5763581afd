#include "decoder/SampleExtraction.h"

#include <algorithm>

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

// The threads of the pool take runs of rows.
void ExtractSamples(const TTrackColumns& Tracks, const TUnwrapped& Unwrapped,
                    std::span<std::uint8_t> Samples) {
  constexpr std::int32_t RowsPerRun = 512;
  const std::size_t TurnLength = static_cast<std::size_t>(Unwrapped.Height());
  TWorkerPool::Shared().RunInPieces(Unwrapped.Height(), RowsPerRun, [&](int, std::int32_t First, std::int32_t End) {
    ExtractRows(Tracks, Unwrapped, First, End, Samples.data());
  });
  // A turn whose track was not found is silence.
  std::fill(Samples.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(Tracks.Count) * TurnLength),
            Samples.begin() + static_cast<std::ptrdiff_t>(TrackLimit * TurnLength), SilenceSample);
}
