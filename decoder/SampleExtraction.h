#pragma once
// Reading the tracks down the unwrapped raster into 8-bit samples.
#include <array>
#include <cstdint>
#include <span>

#include "decoder/TrackScan.h"
#include "decoder/Unwrapping.h"

constexpr std::int32_t SampleBias = 20;       // subtracted from the mean of three
constexpr std::uint8_t SilenceSample = 128;  // the middle of the unsigned range

// Turn Turn's samples are read at column Column.
struct TTrackRead {
  std::int32_t Turn;
  std::int32_t Column;
};

struct TTrackReads {
  std::array<TTrackRead, TrackLimit> Each{};
  int Count = 0;
};

// Turn k read at the k-th found track's column, for every track found.
TTrackReads ReadsOf(const TTrackColumns& Tracks);

// Where a sample goes: Samples[Turn * TurnStep + Row * RowStep]. The
// buffer's own order is turn after turn (RowStep 1); row after row
// (TurnStep 1) suits threads that share the rows, each then writing lines
// of its own.
struct TSampleLayout {
  std::size_t TurnStep;
  std::size_t RowStep;
};

// Row Row's sample of each read: ((red(p - 1) + red(p) + red(p + 1)) div 3
// - 20) mod 256 for its column p. Bytes holds the row's columns from
// FirstColumn on, p + 1 included.
void ReadRowSamples(const TTrackReads& Reads, const std::uint8_t* Bytes, std::int32_t FirstColumn,
                    std::int32_t Row, TSampleLayout Layout, std::uint8_t* Samples);

// ReadRowSamples for every row of Unwrapped, row i being row i of the turn,
// on the worker pool's threads.
void ReadKeptRows(const TTrackReads& Reads, const TUnwrapped& Unwrapped, TSampleLayout Layout,
                  std::uint8_t* Samples);

// The first Turns turns of samples laid out row after row (TrackLimit a row)
// into Samples turn after turn, on the worker pool's threads.
void SamplesByTurn(const std::uint8_t* ByRow, int Turns, std::size_t TurnLength, std::span<std::uint8_t> Samples);

// The turns from the first whose track was not found on are silence.
void SilenceMissingTurns(int TracksFound, std::size_t TurnLength, std::span<std::uint8_t> Samples);

// Track k fills Samples[k * H, (k + 1) * H) with row i's sample, H being the
// raster's height, and the turns whose track was not found are silence, so
// the whole buffer is always written. Samples holds TrackLimit * H bytes;
// Unwrapped keeps at least ScannedColumns.
void ExtractSamples(const TTrackColumns& Tracks, const TUnwrapped& Unwrapped,
                    std::span<std::uint8_t> Samples);
