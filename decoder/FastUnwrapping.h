#pragma once
// The unwrapping of every row as the decoder pass runs it: the coordinates
// worked out in double and filtered (see FilteredCoordinates.h), the rows
// shared among the worker pool's threads. The bytes and the column sums are
// those of UnwrapRow for every row, in the extended arithmetic.
#include <cstdint>
#include <functional>
#include <optional>

#include "decoder/FilteredCoordinates.h"
#include "decoder/Unwrapping.h"
#include "platform/Progress.h"

// How many coordinate pairs the double filter settled and how many it left
// to the extended arithmetic.
struct TFilterCounts {
  std::uint64_t Points = 0;
  std::uint64_t Redone = 0;
};

// The source's shape where the filter's bound holds for this centre and
// schedule and the source's rows lie one stride apart, every pixel less than
// 2^31 bytes from the top row; where not, none, and every row is unwrapped
// in extended.
std::optional<TSourceShape> FilteredShape(const TRasterView& Source, const TCentre& Centre,
                                          const TSchedule& Schedule, std::int32_t Height);

// Rows [First, End) of a turn.
struct TRowRange {
  std::int32_t First;
  std::int32_t End;
};

// UnwrapRow for each row of Rows, at most RowsPerGroup of them, row First + k
// into Targets[k], with the reads from Kernel, each open one redone in
// extended; Shape is FilteredShape's. Terms, when given, are the rows' bearing
// terms worked out before, row First's first.
constexpr std::int32_t RowsPerGroup = 8;
void UnwrapRowsFiltered(const TRasterView& Source, const TSourceShape& Shape, const TCentre& Centre,
                        const TSchedule& Schedule, TRowRange Rows, std::uint8_t* const* Targets,
                        TColumnMeans& ColumnSums, TCoordinateKernel Kernel, TFilterCounts& Counts,
                        TColumnSpan Columns = AllColumns, const TBearingTerms* Terms = nullptr);

// What becomes of each unwrapped row: it is kept in Keep, when given, whose
// row i is row First + i of the range; and Read, when given, is handed its
// bytes (the columns unwrapped) on the thread that unwrapped it, before they
// are gone when nothing keeps them.
struct TRowSink {
  const TUnwrapped* Keep = nullptr;
  std::function<void(std::int32_t Row, const std::uint8_t* Bytes)> Read;
};

// Unwraps the rows of Rows, the columns of Columns, on the worker pool's
// threads, hands each to Sink and returns the column sums (0 for the other
// columns). Steps Progress once per row, in row order, from the calling
// thread. Reads the bearing terms prepared while the picture loaded, where
// there are (decoder/BearingTable.h).
TColumnMeans UnwrapRows(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
                        TRowRange Rows, TColumnSpan Columns, const TRowSink& Sink, TProgress& Progress,
                        TFilterCounts* Counts = nullptr);

// Unwraps every row of Unwrapped into it, the columns it keeps, and returns
// the column sums (0 for the other columns). Steps Progress once per row, in
// row order, from the calling thread.
TColumnMeans UnwrapAllRows(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
                           const TUnwrapped& Unwrapped, TProgress& Progress,
                           TFilterCounts* Counts = nullptr);
