#include "encoder/SpiralLayout.h"

#include "decoder/Geometry.h"

namespace {

constexpr std::int32_t OutermostTrackColumn = 956;

bool CentreFits(std::int32_t Centre) { return Centre >= CentreLowest && Centre <= CentreHighest; }

// The outermost band's last column is its largest radius; the widest band
// reaches one pixel past the margin. In 64 bits, as a side of any 32-bit size
// may come from the command line.
bool SideFits(std::int32_t Centre, std::int32_t Size, std::int32_t TrackWidth) {
  const std::int32_t OuterRadius = BandFirstColumn(OutermostTrackColumn) + TrackWidth - 1;
  const std::int64_t Beyond = std::int64_t{Size} - Centre;
  return Beyond >= CentreMargin && Beyond > OuterRadius;
}

}  // namespace

TLayoutFault CheckLayout(const TSpiralLayout& Layout) {
  if (!CentreFits(Layout.CentreRow) || !CentreFits(Layout.CentreColumn))
    return TLayoutFault::CentreRange;
  if (Layout.TrackWidth < NarrowestTrack || Layout.TrackWidth > WidestTrack)
    return TLayoutFault::TrackWidth;
  if (!SideFits(Layout.CentreRow, Layout.Height, Layout.TrackWidth) ||
      !SideFits(Layout.CentreColumn, Layout.Width, Layout.TrackWidth))
    return TLayoutFault::PictureTooSmall;
  if (Layout.Width > LargestSide || Layout.Height > LargestSide)
    return TLayoutFault::PictureTooLarge;
  return TLayoutFault::None;
}

std::int32_t TrackColumnOf(int Track) {
  // Track x 458/39 rounded to nearest; never a half, as 39 is odd.
  return OutermostTrackColumn - (Track * 458 * 2 + 39) / 78;
}

long double BandFirstRadius(int Track, TTurns Turns) {
  if (Turns == TTurns::Whole) return BandFirstColumn(TrackColumnOf(Track));
  return static_cast<long double>(BandFirstColumn(OutermostTrackColumn)) - Track * 458.0L / 39.0L;
}

TTrackPath::TTrackPath(std::int32_t SampleRate, std::int32_t TrackWidth, TTurns Turns)
    : TurnLength(UnwrappedHeightFor(SampleRate)),
      BearingStep(720.0 / SampleRate),
      RadiusStep(916.0 / 39.0 / SampleRate) {
  for (int Track = 0; Track < static_cast<int>(FirstMiddle.size()); ++Track)
    FirstMiddle[static_cast<std::size_t>(Track)] =
        static_cast<double>(BandFirstRadius(Track, Turns)) + (TrackWidth - 1) / 2.0;
}
