#pragma once
// Finding the bright bands of the unwrapped raster, one per turn of the
// spiral, by a scan from the outer edge inward over five-column sums.
#include <array>
#include <cstdint>

#include "decoder/Unwrapping.h"

constexpr int TrackLimit = 40;
constexpr std::int32_t ScanFirstEnd = 958;  // window ends, scanned downward
constexpr std::int32_t ScanLastEnd = 450;   // inclusive
constexpr std::int32_t WindowColumns = 5;
constexpr std::int32_t TrackThreshold = 350;

// The columns whose means the scan reads. The middle column of a track lies
// two inside a window, so the three columns a sample is read from lie inside
// these as well.
constexpr TColumnSpan ScannedColumns{ScanLastEnd - (WindowColumns - 1), ScanFirstEnd + 1};

struct TTrackColumns {
  std::array<std::int32_t, TrackLimit> Columns{};  // outermost first
  int Count = 0;                                    // entries set
};

// A sum above the threshold opens a track, one below it closes it; the best
// window of a closed track (the first of equal highest sums) gives its middle
// column. A track still open after the last window is dropped.
TTrackColumns FindTracks(const TColumnMeans& ColumnMeans);
