#pragma once
// The centre, the pitch and every turn's band, refined together from where
// the bands lie.
//
// Model: on the straightened radius (RingPixels.h) turn k's band has its
// middle at a place of its own, M(k): a continuous spiral puts them a pitch
// apart, a drawing on whole columns a rounded pitch, any other law its own
// places; the fit assumes none of them. A centre wrong by (dRow, dColumn)
// moves every band, seen along bearing t, by dColumn sin t - dRow cos t; a
// wrong pitch moves them in proportion to the fraction of a turn. Each
// band's grey-weighted middle in each bearing sector is one observation of
// that linear model; the least-squares solution (Eigen's QR) moves the
// centre, sets the pitch and the 40 places, with a faint pull of each place
// toward the middle of its neighbours so that a turn the picture lost
// follows the others. A few rounds settle it. The weighted middle is
// unbiased wherever the blur of resampling or JPEG is symmetric, which it is
// for the resizes, turns and recompressions met.
#include "fidelity/MeasuredGeometry.h"
#include "fidelity/PitchSpectrum.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The middle of the outermost band on the straightened radius, for a start.
// Raises ESpiralGeometryError when no band stands out.
double OutermostBandMiddle(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                           const TTrackRing& Ring);

// Rounds of the joint fit; with KeepPitch the pitch stays as it is. Raises
// ESpiralGeometryError when too few bands can be measured for it.
void RefineCentreAndBands(const TRasterView& Picture, TMeasuredGeometry& Geometry, int Rounds,
                          bool KeepPitch = false);

// Where the bands were seen: each turn's grey-weighted middle in each
// bearing sector, in the picture, where it lies within the fit's reach of
// the spiral Geometry holds.
struct TBandSighting {
  int Turn;
  TPoint Seen;
};
std::vector<TBandSighting> BandSightings(const TRasterView& Picture, const TMeasuredGeometry& Geometry);

// Every band's pixels folded onto one: the sum and the count of the ring's
// greys (less the background) in bins of offset from their band's middle.
struct TFoldedBands {
  static constexpr double Bin = 0.05;  // pixels
  double Half = 0;                     // the bins run from -Half to +Half
  std::vector<double> Sums, Counts;
  // The mean grey at Offset, between the bins' middles.
  double MeanAt(double Offset) const;
};
TFoldedBands FoldBands(const TRasterView& Picture, const TMeasuredGeometry& Geometry);

// The band's width across, from the bands folded onto one: the distance
// between the two half-height crossings of their mean profile. Raises
// ESpiralGeometryError when the folded bands are too faint, too narrow or
// too wide to be a track.
double MeasureBandWidth(const TFoldedBands& Folded, const TMeasuredGeometry& Geometry);

// The radii that hold the whole track, a pitch to spare either side.
double InnerTrackRadius(const TMeasuredGeometry& Geometry);
double OuterTrackRadius(const TMeasuredGeometry& Geometry);

// The turn whose band lies nearest to a straightened radius; -1 beyond the
// track by more than half a pitch. Asked for every pixel of the ring.
inline int TurnAtStraightened(const TMeasuredGeometry& Geometry, double Straightened) {
  // The places fall by about a pitch per turn, so the guess from the
  // outermost one is off by at most a turn either way.
  const double Guess = (Geometry.TurnMiddles[0] - Straightened) / Geometry.PixelsPerTurn;
  if (!(Guess > -1 && Guess < TurnCount)) return -1;
  const int Near = std::clamp(static_cast<int>(std::lround(Guess)), 0, TurnCount - 1);
  int Best = Near;
  for (int Turn = std::max(0, Near - 1); Turn <= std::min(TurnCount - 1, Near + 1); ++Turn)
    if (std::abs(Geometry.TurnMiddles[Turn] - Straightened) < std::abs(Geometry.TurnMiddles[Best] - Straightened))
      Best = Turn;
  return std::abs(Geometry.TurnMiddles[Best] - Straightened) < Geometry.PixelsPerTurn / 2 ? Best : -1;
}

// Where a point at Radius from the centre lies on the track: its turn (-1
// beyond the track by more than half a pitch), the fraction of that turn
// past the start, and how far outward of the turn's band middle.
struct TTrackPlace {
  int Turn;
  double Fraction;
  double Off;
};
inline TTrackPlace TrackPlaceOf(const TMeasuredGeometry& Geometry, const TPoint& Point, double Radius) {
  const double Fraction = TurnFraction(Geometry.StartBearing, BearingOf(Geometry.Centre, Point.Row, Point.Column));
  const double Straightened = Radius + Fraction * Geometry.PixelsPerTurn;
  const int Turn = TurnAtStraightened(Geometry, Straightened);
  return {Turn, Fraction, Turn < 0 ? 0 : Straightened - Geometry.TurnMiddles[static_cast<std::size_t>(Turn)]};
}

// The point of a place on the track: TrackPlaceOf the other way.
inline TPoint PointOnTrack(const TMeasuredGeometry& Geometry, const TTrackPlace& Place) {
  const double Radius = Geometry.TurnMiddles[static_cast<std::size_t>(Place.Turn)] + Place.Off -
                        Place.Fraction * Geometry.PixelsPerTurn;
  return PolarPoint(Geometry.Centre, Geometry.StartBearing - Place.Fraction * 360, Radius);
}

