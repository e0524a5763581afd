#include "encoder/SpiralDrawing.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "decoder/DiscCentre.h"
#include "decoder/Geometry.h"
#include "decoder/SampleExtraction.h"
#include "decoder/Unwrapping.h"

namespace {

void PaintGrey(TBitmap24& Picture, std::int32_t Row, std::int32_t Column, std::uint8_t Value) {
  std::uint8_t* Pixel = Picture.ScanLine(Row) + 3 * static_cast<std::size_t>(Column);
  std::fill_n(Pixel, 3, Value);
}

void PaintBackgroundAndDisc(const TSpiralLayout& Layout, TBitmap24& Picture) {
  for (std::int32_t Row = 0; Row < Layout.Height; ++Row)
    std::fill_n(Picture.ScanLine(Row), 3 * static_cast<std::size_t>(Layout.Width),
                BackgroundGrey);
  // Symmetric about the integer centre, so its centroid is the centre exactly.
  for (std::int32_t Down = -DiscRadius; Down <= DiscRadius; ++Down)
    for (std::int32_t Across = -DiscRadius; Across <= DiscRadius; ++Across)
      if (Down * Down + Across * Across <= DiscRadius * DiscRadius)
        PaintGrey(Picture, Layout.CentreRow + Down, Layout.CentreColumn + Across, 0);
}

std::uint8_t DrawnValue(std::uint8_t Sample) {
  return static_cast<std::uint8_t>(std::min(Sample, LoudestDrawable) + SampleBias);
}

}  // namespace

void DrawSpiral(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                const TSpiralLayout& Layout, TBitmap24& Picture) {
  if (CheckLayout(Layout) != TLayoutFault::None)
    throw std::invalid_argument("spiral layout out of range");
  const std::int32_t TurnLength = UnwrappedHeightFor(SampleRate);
  if (Samples.size() != static_cast<std::size_t>(TrackLimit) * static_cast<std::size_t>(TurnLength))
    throw std::invalid_argument("sound is not 40 turns long");

  Picture.SetWidth(Layout.Width);
  Picture.SetHeight(Layout.Height);
  PaintBackgroundAndDisc(Layout, Picture);

  const TSchedule Schedule = ScheduleFor(SampleRate);
  std::vector<TBearingTerms> RowTerms(static_cast<std::size_t>(TurnLength));
  for (std::int32_t Row = 0; Row < TurnLength; ++Row)
    RowTerms[static_cast<std::size_t>(Row)] =
        BearingTermsFor(RowBearing(Row, Schedule.BearingStep));

  const TCentre Centre{static_cast<TExtended>(Layout.CentreRow),
                       static_cast<TExtended>(Layout.CentreColumn)};
  const std::uint8_t* Sample = Samples.data();
  for (int Track = 0; Track < TrackLimit; ++Track) {
    const std::int32_t First = BandFirstColumn(TrackColumnOf(Track));
    for (std::int32_t Row = 0; Row < TurnLength; ++Row) {
      const std::uint8_t Value = DrawnValue(*Sample++);
      for (std::int32_t Column = First; Column < First + Layout.TrackWidth; ++Column) {
        const TOffset Offset = OffsetAt(RowTerms[static_cast<std::size_t>(Row)],
                                        RowRadius(Column, Row, Schedule.RadiusStep));
        PaintGrey(Picture, RoundHalfUp(Centre.Row + Offset.Row),
                  RoundHalfUp(Centre.Column + Offset.Column), Value);
      }
    }
  }
}
