#pragma once
// The unwrapping of every row as the decoder pass runs it: the coordinates
// worked out in double and filtered (see FilteredCoordinates.h), the rows
// shared among the worker pool's threads. The bytes and the column sums are
// those of UnwrapRow for every row, in the extended arithmetic.
#include <cstdint>

#include "decoder/FilteredCoordinates.h"
#include "decoder/Unwrapping.h"
#include "platform/Progress.h"

// How many coordinate pairs the double filter settled and how many it left
// to the extended arithmetic.
struct TFilterCounts {
  std::uint64_t Points = 0;
  std::uint64_t Redone = 0;
};

// Whether the filter's bound holds for this centre and schedule; where it
// does not, every row is unwrapped in extended.
bool FilterHolds(const TCentre& Centre, const TSchedule& Schedule, std::int32_t Height);

// UnwrapRow with the coordinates from Kernel, each open one redone in extended.
void UnwrapRowFiltered(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
                       std::int32_t Row, std::uint8_t* Target, TColumnMeans& ColumnSums,
                       TCoordinateKernel Kernel, TFilterCounts& Counts);

// Unwraps every row of Unwrapped into it and returns the column sums. Steps
// Progress once per row, in row order, from the calling thread.
TColumnMeans UnwrapAllRows(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
                           const TUnwrapped& Unwrapped, TProgress& Progress,
                           TFilterCounts* Counts = nullptr);
