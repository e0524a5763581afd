#pragma once
// Where the encoder draws: picture size, disc centre and band width, and the
// unwrapped column each turn lands on when the decoder reads the picture.
#include <cstdint>

struct TSpiralLayout {
  std::int32_t Width = 2048;
  std::int32_t Height = 2048;
  std::int32_t CentreRow = 1024;
  std::int32_t CentreColumn = 1024;
  std::int32_t TrackWidth = 5;  // columns of the unwrapped raster per band
};

// The decoder samples up to 959 pixels from the centre, so that much picture
// must lie on every side of it.
constexpr std::int32_t CentreMargin = 960;
// The dark disc: red 0 within this radius of the centre. It must lie inside
// the centre window and inside the innermost turn (radius about 484).
constexpr std::int32_t DiscRadius = 200;
// The centre's row and column: the margin bounds them from below (more
// tightly than the window does), the window's last row/column from above.
constexpr std::int32_t CentreLowest = CentreMargin;
constexpr std::int32_t CentreHighest = 1500 - DiscRadius;  // inclusive
// Bands of 3 to 7 columns leave gaps between the turns, which step by 11 or 12
// columns. The exact decoder reads only widths 4 to 6 reliably (a narrower band
// lets its three-column read reach a gap, a wider one leaves no five-column gap
// window to close a track in); the read-back warning says when it misses turns.
constexpr std::int32_t NarrowestTrack = 3;
constexpr std::int32_t WidestTrack = 7;
// The sound's value v is painted as v + 20; values above this would need a
// dark pixel, so they are drawn as this one.
constexpr std::uint8_t LoudestDrawable = 235;
// Gaps and background: neither dark nor bright enough to open a track.
constexpr std::uint8_t BackgroundGrey = 40;

// The largest side the picture reader takes.
constexpr std::int32_t LargestSide = 65535;

enum class TLayoutFault { None, CentreRange, PictureTooSmall, PictureTooLarge, TrackWidth };

TLayoutFault CheckLayout(const TSpiralLayout& Layout);

// The unwrapped column of turn Track (0 = outermost): 956 less Track turns of
// 458/39 columns, rounded. With a band of width 5 the scan finds it exactly.
std::int32_t TrackColumnOf(int Track);

// The first unwrapped column of the band around TrackColumn.
inline std::int32_t BandFirstColumn(std::int32_t TrackColumn) { return TrackColumn - 2; }
