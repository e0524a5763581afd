#include "fidelity/SpiralMeasurement.h"

#include "fidelity/BandFit.h"
#include "fidelity/DarkCentroid.h"
#include "fidelity/PitchSpectrum.h"
#include "fidelity/StartBearing.h"

namespace {

constexpr int FitRounds = 2;
constexpr int LastFitRounds = 1;

}  // namespace

TMeasuredGeometry MeasureSpiral(const TRasterView& Picture) {
  const TDarkDisc Disc = TrimmedDarkCentroid(Picture);
  TMeasuredGeometry Geometry;
  Geometry.Centre = Disc.Centre;
  Geometry.StartBearing = DrawnStartBearing;
  const TTrackRing Ring = FindTrackRing(Picture, Geometry.Centre, Disc.Radius);
  Geometry.Background = Ring.Background;
  Geometry.PixelsPerTurn = PitchFromSpectrum(Picture, Geometry.Centre, Ring);
  Geometry.PlaceTurnsEvenly(OutermostBandMiddle(Picture, Geometry, Ring));
  Geometry.StartBearing = CoarseStartBearing(Picture, Geometry);
  Geometry.PlaceTurnsEvenly(OutermostBandMiddle(Picture, Geometry, Ring));
  RefineCentreAndBands(Picture, Geometry, FitRounds);
  Geometry.BandWidth = MeasureBandWidth(Picture, Geometry);
  RefineStartBearing(Picture, Geometry);
  Geometry = OnDrawnScaleAndStart(Geometry);
  RefineCentreAndBands(Picture, Geometry, LastFitRounds, Geometry.PixelsPerTurn == DrawnPixelsPerTurn);
  return Geometry;
}
