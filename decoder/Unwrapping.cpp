#include "decoder/Unwrapping.h"

TUnwrapped::TUnwrapped(std::int32_t Height) {
  // Every pixel is sampled before the raster is read.
  UnwrappedBitmap.SetSizeForOverwrite(UnwrappedWidth, Height);
  UnwrappedRows.Rebuild(UnwrappedBitmap);
}

TRasterView TUnwrapped::View() const { return UnwrappedRows.View(UnwrappedBitmap); }

TSchedule ScheduleFor(std::int32_t SampleRate) {
  return {BearingStepFor(SampleRate), RadiusStepFor(SampleRate)};
}

void UnwrapRow(const TRasterView& Source, const TCentre& Centre, const TSchedule& Schedule,
               std::int32_t Row, std::uint8_t* Target, TColumnMeans& ColumnSums) {
  // Copies, so that the byte stores below cannot make them be read again.
  const TBearingTerms Terms = BearingTermsFor(RowBearing(Row, Schedule.BearingStep));
  const TExtended RadiusStep = Schedule.RadiusStep;
  const TExtended CentreRow = Centre.Row;
  const TExtended CentreColumn = Centre.Column;
  const TRasterView Raster = Source;
  for (std::int32_t Column = 0; Column < UnwrappedWidth; ++Column) {
    const TOffset Offset = OffsetAt(Terms, RowRadius(Column, Row, RadiusStep));
    const std::int32_t SourceColumn = RoundHalfUp(CentreColumn + Offset.Column);
    const std::int32_t SourceRow = RoundHalfUp(CentreRow + Offset.Row);
    PutGrey(Target, Column, RedAt(Raster, SourceRow, SourceColumn), ColumnSums);
  }
}

void RoundColumnMeans(TColumnMeans& ColumnMeans, std::int32_t Height) {
  for (std::int32_t& Entry : ColumnMeans)
    Entry = RoundHalfUp(static_cast<TExtended>(Entry) / static_cast<TExtended>(Height));
}
