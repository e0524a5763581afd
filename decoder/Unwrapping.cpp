/*
 * Samples a disc picture around its centre, one bearing per row and one radius per column, while
 * summing each column. UnwrapRow takes its steps from ScheduleFor and adds to sums that must start
 * at zero. RoundColumnMeans may run only once all rows are in, since it overwrites the sums.
 */
#include "decoder/Unwrapping.h"

#include <algorithm>

#include "platform/Memory.h"

// Every pixel is sampled before the raster is read, so it is not filled.
TUnwrapped::TUnwrapped(std::int32_t Height, TColumnSpan Columns)
    : FPixels(AllocateBytes(CheckedArea(static_cast<std::uint64_t>(Columns.Width()),
                                        static_cast<std::uint64_t>(std::max(Height, 0)), 1))),
      FHeight(std::max(Height, 0)),
      FColumns(Columns) {}

TSchedule ScheduleFor(std::int32_t SampleRate) {
  return {BearingStepFor(SampleRate), RadiusStepFor(SampleRate)};
}

void UnwrapRow(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
               std::int32_t Row, std::uint8_t* Target, TColumnMeans& ColumnSums, TColumnSpan Columns) {
  // Copies, so that the byte stores below cannot make them be read again.
  const TBearingTerms Terms = BearingTermsFor(RowBearing(Row, Schedule.BearingStep));
  const TExtended RadiusStep = Schedule.RadiusStep;
  const TExtended CentreRow = Centre.Row;
  const TExtended CentreColumn = Centre.Column;
  const TRasterView Raster = Source;
  for (std::int32_t Column = Columns.First; Column < Columns.End; ++Column) {
    const TOffset Offset = OffsetAt(Terms, RowRadius(Column, Row, RadiusStep));
    const std::int32_t SourceColumn = RoundHalfUp(CentreColumn + Offset.Column);
    const std::int32_t SourceRow = RoundHalfUp(CentreRow + Offset.Row);
    const std::uint8_t Value = RedAt(Raster, SourceRow, SourceColumn);
    // Target starts at Columns.First but the sums are indexed by the full column: with First 446,
    // column 450 goes to Target[4] and ColumnSums[450].
    Target[Column - Columns.First] = Value;
    ColumnSums[static_cast<std::size_t>(Column)] += Value;
  }
}

// Height must be the number of rows summed and not 0, as it is the divisor. Columns that were
// never sampled stay 0.
void RoundColumnMeans(TColumnMeans& ColumnMeans, std::int32_t Height) {
  for (std::int32_t& Entry : ColumnMeans)
    Entry = RoundHalfUp(static_cast<TExtended>(Entry) / static_cast<TExtended>(Height));
}
