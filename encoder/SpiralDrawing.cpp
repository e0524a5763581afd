/*
 * Paints sound samples as grey bands along a spiral. The entry point checks layout and sample
 * count, then hands the same arguments to the painter the style names. The ray painter here sizes
 * the picture and lays down background and disc first, since it paints over them, then takes the
 * samples in order, turn by turn, and puts each one across the band's width.
 */
#include "encoder/SpiralDrawing.h"

#include <stdexcept>
#include <vector>

#include "decoder/DiscCentre.h"
#include "decoder/Geometry.h"
#include "encoder/DrawingParts.h"

namespace {

void DrawRays(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
              const TSpiralLayout& Layout, TTurns Turns, TBitmap24& Picture) {
  PaintBackgroundAndDisc(Layout, Picture);
  const std::int32_t TurnLength = UnwrappedHeightFor(SampleRate);
  const TSchedule Schedule = ScheduleFor(SampleRate);
  // A row's bearing is the same in every turn, so its terms are worked out once and reused for all
  // tracks.
  std::vector<TBearingTerms> RowTerms(static_cast<std::size_t>(TurnLength));
  for (std::int32_t Row = 0; Row < TurnLength; ++Row)
    RowTerms[static_cast<std::size_t>(Row)] =
        BearingTermsFor(RowBearing(Row, Schedule.BearingStep));

  const TCentre Centre{static_cast<TExtended>(Layout.CentreRow),
                       static_cast<TExtended>(Layout.CentreColumn)};
  // This pointer moves on once per row and is never compared with the end; the exact size demanded
  // by CheckDrawingInput is what keeps it inside Samples.
  const std::uint8_t* Sample = Samples.data();
  for (int Track = 0; Track < TrackLimit; ++Track) {
    // On whole turns each column's radius is a whole number, so the radius
    // is the decoder's RowRadius of that column to the last bit.
    const TExtended First = BandFirstRadius(Track, Turns);
    for (std::int32_t Row = 0; Row < TurnLength; ++Row) {
      const std::uint8_t Value = DrawnValue(*Sample++);
      const TExtended Inward = static_cast<TExtended>(Row) * Schedule.RadiusStep;
      for (std::int32_t Step = 0; Step < Layout.TrackWidth; ++Step) {
        // The brackets matter: on whole turns First + Step is exact, so only the subtraction can
        // round. Track 0 with width 5 starts at radii 954 to 958, and later rows move inward from
        // there.
        const TOffset Offset =
            OffsetAt(RowTerms[static_cast<std::size_t>(Row)], (First + Step) - Inward);
        PaintGrey(Picture, RoundHalfUp(Centre.Row + Offset.Row),
                  RoundHalfUp(Centre.Column + Offset.Column), Value);
      }
    }
  }
}

}  // namespace

void CheckDrawingInput(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                       const TSpiralLayout& Layout) {
  if (CheckLayout(Layout) != TLayoutFault::None)
    throw std::invalid_argument("spiral layout out of range");
  const std::int32_t TurnLength = UnwrappedHeightFor(SampleRate);
  // Longer sounds are refused as well as shorter ones. With turns of 11025 samples, exactly 441000
  // must be given.
  if (Samples.size() != static_cast<std::size_t>(TrackLimit) * static_cast<std::size_t>(TurnLength))
    throw std::invalid_argument("sound is not 40 turns long");
}

void PaintBackgroundAndDisc(const TSpiralLayout& Layout, TBitmap24& Picture) {
  // The size must be set before ScanLine is used below.
  Picture.SetWidth(Layout.Width);
  Picture.SetHeight(Layout.Height);
  for (std::int32_t Row = 0; Row < Layout.Height; ++Row)
    std::fill_n(Picture.ScanLine(Row), 3 * static_cast<std::size_t>(Layout.Width),
                BackgroundGrey);
  // Symmetric about the integer centre, so its centroid is the centre exactly.
  for (std::int32_t Down = -DiscRadius; Down <= DiscRadius; ++Down)
    for (std::int32_t Across = -DiscRadius; Across <= DiscRadius; ++Across)
      if (Down * Down + Across * Across <= DiscRadius * DiscRadius)
        PaintGrey(Picture, Layout.CentreRow + Down, Layout.CentreColumn + Across, 0);
}

void DrawSpiral(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                const TSpiralLayout& Layout, const TDrawingStyle& Style, TBitmap24& Picture) {
  CheckDrawingInput(Samples, SampleRate, Layout);
  switch (Style.Kind) {
    case TDrawingKind::Rays: return DrawRays(Samples, SampleRate, Layout, Style.Turns, Picture);
    case TDrawingKind::Nearest: return DrawNearest(Samples, SampleRate, Layout, Style.Turns, Picture);
    case TDrawingKind::Strokes: return DrawStrokes(Samples, SampleRate, Layout, Style.Turns, Picture);
  }
}
