/*
 * Reads samples off unwrapped rows at the tracks' columns and lays them out turn by turn.
 * ReadRowSamples handles one row and places its bytes by the layout's two steps, so it can write
 * turn order directly, as ExtractSamples has it do, or row order, which SamplesByTurn transposes.
 * Each row writes its own bytes, so the pool's threads share the output without locking.
 */
#include "decoder/SampleExtraction.h"

#include <algorithm>

#include "platform/WorkerPool.h"

TTrackReads ReadsOf(const TTrackColumns& Tracks) {
  TTrackReads Reads;
  for (int Track = 0; Track < Tracks.Count; ++Track)
    Reads.Each[static_cast<std::size_t>(Track)] = {Track, Tracks.Columns[static_cast<std::size_t>(Track)]};
  Reads.Count = Tracks.Count;
  return Reads;
}

// Bytes starts at column FirstColumn, and the pixels on both sides of each track's column must lie
// within it.
void ReadRowSamples(const TTrackReads& Reads, const std::uint8_t* Bytes, std::int32_t FirstColumn,
                    std::int32_t Row, TSampleLayout Layout, std::uint8_t* Samples) {
  std::uint8_t* const RowSamples = Samples + static_cast<std::size_t>(Row) * Layout.RowStep;
  for (int At = 0; At < Reads.Count; ++At) {
    const TTrackRead& Read = Reads.Each[static_cast<std::size_t>(At)];
    const std::uint8_t* Middle = Bytes + (Read.Column - FirstColumn);
    // The mean drops its remainder: 100, 101 and 101 sum to 302 and give 100 before the bias.
    const std::int32_t Sum = Middle[-1] + Middle[0] + Middle[1];
    RowSamples[static_cast<std::size_t>(Read.Turn) * Layout.TurnStep] = static_cast<std::uint8_t>(Sum / 3 - SampleBias);
  }
}

// The threads of the pool take runs of rows, each read in the raster's order.
constexpr std::int32_t RowsPerRun = 512;

void ReadKeptRows(const TTrackReads& Reads, const TUnwrapped& Unwrapped, TSampleLayout Layout,
                  std::uint8_t* Samples) {
  TWorkerPool::Shared().RunInPieces(Unwrapped.Height(), RowsPerRun, [&](int, std::int32_t First, std::int32_t End) {
    for (std::int32_t Row = First; Row < End; ++Row)
      ReadRowSamples(Reads, Unwrapped.Row(Row), Unwrapped.Columns().First, Row, Layout, Samples);
  });
}

// ByRow holds TrackLimit bytes per row, however few turns are copied.
void SamplesByTurn(const std::uint8_t* ByRow, int Turns, std::size_t TurnLength, std::span<std::uint8_t> Samples) {
  TWorkerPool::Shared().RunInPieces(static_cast<std::int32_t>(TurnLength), RowsPerRun, [&](int, std::int32_t First, std::int32_t End) {
    for (int Turn = 0; Turn < Turns; ++Turn)
      for (std::int32_t Row = First; Row < End; ++Row)
        Samples[static_cast<std::size_t>(Turn) * TurnLength + static_cast<std::size_t>(Row)] =
            ByRow[static_cast<std::size_t>(Row) * TrackLimit + static_cast<std::size_t>(Turn)];
  });
}

// Samples must hold TrackLimit whole turns; with all tracks found the range is empty.
void SilenceMissingTurns(int TracksFound, std::size_t TurnLength, std::span<std::uint8_t> Samples) {
  std::fill(Samples.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(TracksFound) * TurnLength),
            Samples.begin() + static_cast<std::ptrdiff_t>(TrackLimit * TurnLength), SilenceSample);
}

void ExtractSamples(const TTrackColumns& Tracks, const TUnwrapped& Unwrapped,
                    std::span<std::uint8_t> Samples) {
  const std::size_t TurnLength = static_cast<std::size_t>(Unwrapped.Height());
  // With these steps, turn 2 of row 5 lands at 2 * TurnLength + 5.
  ReadKeptRows(ReadsOf(Tracks), Unwrapped, {TurnLength, 1}, Samples.data());
  SilenceMissingTurns(Tracks.Count, TurnLength, Samples);
}
