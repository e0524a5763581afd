/*
 * Fills one TMeasuredGeometry step by step, handing each measurement the fields set before it, so
 * the order of the calls matters.
 */
#include "fidelity/DamagedGeometry.h"

#include "fidelity/BandFit.h"
#include "fidelity/DarkCentroid.h"
#include "fidelity/PitchSpectrum.h"
#include "fidelity/StartBearing.h"

namespace {

constexpr int FitRounds = 3;
constexpr double DrawnStart = 90;

}  // namespace

TMeasuredGeometry MeasureSpiral(const TRasterView& Picture) {
  const TDarkDisc Disc = TrimmedDarkCentroid(Picture);
  TMeasuredGeometry Geometry;
  Geometry.Centre = Disc.Centre;
  // Provisional, so that the first outer radius can be taken before any bearing is measured.
  Geometry.StartBearing = DrawnStart;
  const TTrackRing Ring = FindTrackRing(Picture, Geometry.Centre, Disc.Radius);
  Geometry.Background = Ring.Background;
  Geometry.PixelsPerTurn = PitchFromSpectrum(Picture, Geometry.Centre, Ring);
  Geometry.OuterRadius = OutermostBandMiddle(Picture, Geometry, Ring);
  Geometry.StartBearing = CoarseStartBearing(Picture, Geometry);
  // Taken again now that a measured bearing has replaced the provisional one, before the joint fit
  // starts from it.
  Geometry.OuterRadius = OutermostBandMiddle(Picture, Geometry, Ring);
  RefineCentreAndPitch(Picture, Geometry, FitRounds);
  Geometry.BandWidth = MeasureBandWidth(Picture, Geometry);
  RefineStartBearing(Picture, Geometry);
  RefineCentreAndPitch(Picture, Geometry, 1);
  return Geometry;
}
