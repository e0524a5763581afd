#include "decoder/Unwrapping.h"

TUnwrapped::TUnwrapped(std::int32_t Height) {
  UnwrappedBitmap.SetWidth(UnwrappedWidth);
  UnwrappedBitmap.SetHeight(Height);
  UnwrappedRows.Rebuild(UnwrappedBitmap);
}

TRasterView TUnwrapped::View() const { return UnwrappedRows.View(UnwrappedBitmap); }

TSchedule ScheduleFor(std::int32_t SampleRate) {
  return {BearingStepFor(SampleRate), RadiusStepFor(SampleRate)};
}

namespace {

inline std::uint8_t RedAt(const TRasterView& Source, std::int32_t Row, std::int32_t Column) {
  if (static_cast<std::uint32_t>(Row) >= static_cast<std::uint32_t>(Source.Height) ||
      static_cast<std::uint32_t>(Column) >= static_cast<std::uint32_t>(Source.Width))
    return 0;
  return Source.Rows[Row][3 * static_cast<std::size_t>(Column) + 2];
}

}  // namespace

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
    const std::uint8_t Value = RedAt(Raster, SourceRow, SourceColumn);
    std::uint8_t* Pixel = Target + 3 * Column;
    Pixel[0] = Value;
    Pixel[1] = Value;
    Pixel[2] = Value;
    ColumnSums[static_cast<std::size_t>(Column)] += Value;
  }
}

void RoundColumnMeans(TColumnMeans& ColumnMeans, std::int32_t Height) {
  for (std::int32_t& Entry : ColumnMeans)
    Entry = RoundHalfUp(static_cast<TExtended>(Entry) / static_cast<TExtended>(Height));
}
