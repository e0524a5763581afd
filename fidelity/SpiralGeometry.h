#pragma once
// Where the spiral lies in a picture, as the high-fidelity decoder reads it:
// the drawn geometry (a centre, 40 turns of half a second from the outside
// in, one turn every PixelsPerTurn columns of radius) placed into the picture
// by a scale and a start bearing. Estimation fills it in; reading maps every
// source pixel through it back to the drawn coordinates.
#include <array>
#include <cstdint>

constexpr int TurnCount = 40;
constexpr std::int32_t TurnSamples = 11025;  // samples per turn: half a second at 22,050 Hz
constexpr std::int32_t SoundSamples = TurnCount * TurnSamples;

struct TSpiralGeometry {
  double CentreRow = 0;     // source pixels, fractional
  double CentreColumn = 0;  // source pixels, fractional
  double Scale = 1;         // source pixels per drawn pixel
  double StartBearing = 90; // degrees clockwise from up: where sample 0 lies
  double PixelsPerTurn = 458.0 / 39.0;  // drawn pixels the radius falls per turn
  // The middle of each turn's band, in drawn unwrapped columns (the radius a
  // turn has at its first sample), the outermost turn first.
  std::array<double, TurnCount> TurnColumns{};
  double BandWidth = 0;  // drawn pixels across a band
};

// A source pixel in drawn coordinates: Row is the fractional sample of a
// turn that its bearing gives (0 to TurnSamples), Column its unwrapped
// column (its radius plus the fall of the radius down to that row).
struct TDrawnPoint {
  double Row;
  double Column;
};

TDrawnPoint DrawnPointOf(const TSpiralGeometry& Geometry, double SourceRow, double SourceColumn);

// The turn whose band middle lies nearest to an unwrapped column.
int NearestTurn(const TSpiralGeometry& Geometry, double Column);
