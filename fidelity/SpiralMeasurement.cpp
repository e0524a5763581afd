/*
 * Fills one geometry step by step, each step reading what the earlier ones left in it, so their
 * order matters.
 */
#include "fidelity/SpiralMeasurement.h"

#include "fidelity/BandFit.h"
#include "fidelity/StartBearing.h"

namespace {

constexpr int FitRounds = 2;
constexpr int LastFitRounds = 1;

}  // namespace

TFirstLook FirstLook(const TRasterView& Picture) {
  TFirstLook Look;
  Look.Disc = TrimmedDarkCentroid(Picture);
  Look.Ring = FindTrackRing(Picture, Look.Disc.Centre, Look.Disc.Radius);
  Look.Pitch = PitchFromSpectrum(Picture, Look.Disc.Centre, Look.Ring);
  return Look;
}

TMeasuredGeometry MeasureSpiral(const TRasterView& Picture, const TFirstLook& Look) {
  const TTrackRing& Ring = Look.Ring;
  TMeasuredGeometry Geometry;
  Geometry.Centre = Look.Disc.Centre;
  // The coarse start counts its turn fractions from 90, so the turns must first be placed with
  // that same trial start.
  Geometry.StartBearing = DrawnStartBearing;
  Geometry.Background = Ring.Background;
  Geometry.PixelsPerTurn = Look.Pitch;
  Geometry.PlaceTurnsEvenly(OutermostBandMiddle(Picture, Geometry, Ring));
  Geometry.StartBearing = CoarseStartBearing(Picture, Geometry);
  // Straightened radii count from the start bearing, so the new start moves them: a quarter turn
  // shifts them by a quarter of a pitch.
  Geometry.PlaceTurnsEvenly(OutermostBandMiddle(Picture, Geometry, Ring));
  RefineCentreAndBands(Picture, Geometry, FitRounds);
  const TFoldedBands Folded = FoldBands(Picture, Geometry);
  // The start's refinement samples across the band by this width, so it must be set first.
  Geometry.BandWidth = MeasureBandWidth(Folded, Geometry);
  RefineStartBearing(Picture, Geometry, Folded);
  Geometry = OnDrawnScaleAndStart(Geometry);
  RefineCentreAndBands(Picture, Geometry, LastFitRounds, Geometry.PixelsPerTurn == DrawnPixelsPerTurn);
  return Geometry;
}
