#pragma once
// The spiral as it is drawn, in drawn pixels: what a damaged picture is
// measured against. Turn k's band starts two unwrapped columns inside its
// track column, and the track columns step inward by 458/39 rounded to whole
// columns, so band positions step by 11 or 12 columns, not by the pitch.
#include <cstdint>

constexpr double DrawnPixelsPerTurn = 458.0 / 39.0;
constexpr int DrawnTurns = 40;
constexpr std::int32_t DrawnTurnLength = 11025;  // samples of one turn
constexpr double DrawnOuterTrackColumn = 956;
constexpr double DrawnBandStart = DrawnOuterTrackColumn - 2;  // first column of turn 0
constexpr std::uint8_t DrawnBackground = 40;

// Columns turn Turn lies inward of the outermost: Turn x 458/39 rounded; never
// a half, as 39 is odd.
constexpr std::int32_t TurnInset(int Turn) { return (Turn * 458 * 2 + 39) / 78; }

// The middle of turn Turn's band of Width columns, in unwrapped columns: the
// band's pixels stand for columns First .. First + Width - 1, each owning half
// a column either side.
constexpr double BandMiddle(int Turn, double Width) {
  return DrawnBandStart - TurnInset(Turn) + (Width - 1) / 2;
}
