#include "encoder/SpiralLayout.h"

namespace {

constexpr std::int32_t OutermostTrackColumn = 956;

bool CentreFits(std::int32_t Centre) { return Centre >= CentreLowest && Centre <= CentreHighest; }

// In 64 bits, as a side of any 32-bit size may come from the command line.
bool SideFits(std::int32_t Centre, std::int32_t Size) {
  return std::int64_t{Size} - Centre >= CentreMargin;
}

}  // namespace

TLayoutFault CheckLayout(const TSpiralLayout& Layout) {
  if (!CentreFits(Layout.CentreRow) || !CentreFits(Layout.CentreColumn))
    return TLayoutFault::CentreRange;
  if (!SideFits(Layout.CentreRow, Layout.Height) || !SideFits(Layout.CentreColumn, Layout.Width))
    return TLayoutFault::PictureTooSmall;
  if (Layout.Width > LargestSide || Layout.Height > LargestSide)
    return TLayoutFault::PictureTooLarge;
  if (Layout.TrackWidth < NarrowestTrack || Layout.TrackWidth > WidestTrack)
    return TLayoutFault::TrackWidth;
  return TLayoutFault::None;
}

std::int32_t TrackColumnOf(int Track) {
  // Track x 458/39 rounded to nearest; never a half, as 39 is odd.
  return OutermostTrackColumn - (Track * 458 * 2 + 39) / 78;
}
