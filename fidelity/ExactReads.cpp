/*
 * Retraces the sampling of the exact decode with the decoder's own geometry helpers, row by row
 * and track by track, and marks each pixel it lands on in a byte map.
 */
#include "fidelity/ExactReads.h"

#include "decoder/Geometry.h"
#include "decoder/SampleExtraction.h"
#include "decoder/Unwrapping.h"
#include "fidelity/TrackLayout.h"

TLargeVector<std::uint8_t> ExactReads(const TRasterView& Source, const TDecodeReport& Report) {
  TLargeVector<std::uint8_t> Read(static_cast<std::size_t>(Source.Width) * static_cast<std::size_t>(Source.Height), 0);
  // The same 2 * TurnSamples that ExactDecode hands to DecodeSamples; with another value the steps
  // could differ and the marks miss the pixels really read.
  const TSchedule Schedule = ScheduleFor(2 * TurnSamples);
  for (std::int32_t Row = 0; Row < TurnSamples; ++Row) {
    const TBearingTerms Terms = BearingTermsFor(RowBearing(Row, Schedule.BearingStep));
    for (int Track = 0; Track < Report.TracksFound; ++Track)
      for (std::int32_t Column = Report.TrackColumns[Track] - 1; Column <= Report.TrackColumns[Track] + 1; ++Column) {
        const TOffset Offset = OffsetAt(Terms, RowRadius(Column, Row, Schedule.RadiusStep));
        const std::int32_t PixelColumn = RoundHalfUp(Report.Centre.Column + Offset.Column);
        const std::int32_t PixelRow = RoundHalfUp(Report.Centre.Row + Offset.Row);
        // A negative index turns huge when unsigned, -1 into 4294967295, so one comparison per
        // axis drops points off either side.
        if (static_cast<std::uint32_t>(PixelRow) < static_cast<std::uint32_t>(Source.Height) &&
            static_cast<std::uint32_t>(PixelColumn) < static_cast<std::uint32_t>(Source.Width))
          Read[static_cast<std::size_t>(PixelRow) * static_cast<std::size_t>(Source.Width) +
               static_cast<std::size_t>(PixelColumn)] = 1;
      }
  }
  return Read;
}
