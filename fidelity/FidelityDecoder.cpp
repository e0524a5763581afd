#include "fidelity/FidelityDecoder.h"

#include <algorithm>
#include <cmath>

#include "fidelity/BandReading.h"
#include "fidelity/GeometryEstimate.h"
#include "fidelity/NoisySolve.h"
#include "fidelity/PointSpread.h"

namespace {

// Edge pixels this much fainter than the inner ones, relative to the gap,
// show a blur that the edges would carry into the sound.
constexpr double SoftEdges = -0.05;
// Grain below this (grey levels) leaves the copies as they are read.
constexpr double GrainFloor = 0.5;

// The centre moved to the nearest half pixel, where pictures drawn around
// a point of the pixel grid have theirs.
TSpiralGeometry OnHalfPixels(TSpiralGeometry Geometry) {
  Geometry.CentreRow = std::round(2 * Geometry.CentreRow) / 2;
  Geometry.CentreColumn = std::round(2 * Geometry.CentreColumn) / 2;
  return Geometry;
}

}  // namespace

TFidelityResult DecodeFidelity(const TRasterView& Source) {
  TGeometryEstimate Estimate = EstimateGeometry(Source);
  // The band edges place the centre to about a thousandth of a pixel; a
  // drawing around a grid point is read exactly only from that point. The
  // pixels copying one sample agree best at the true centre.
  TBandReading Reading = ReadBands(Source, Estimate.Geometry);
  const TSpiralGeometry Snapped = OnHalfPixels(Estimate.Geometry);
  if (Snapped.CentreRow != Estimate.Geometry.CentreRow ||
      Snapped.CentreColumn != Estimate.Geometry.CentreColumn) {
    TBandReading OnGrid = ReadBands(Source, Snapped);
    if (OnGrid.Disagreement < Reading.Disagreement) {
      Reading = std::move(OnGrid);
      Estimate.Geometry = Snapped;
    }
  }
  TFidelityResult Result;
  Result.Report.InnerPixelsOnly = Reading.EdgeContrast < SoftEdges;
  if (Result.Report.InnerPixelsOnly) Reading = ReadBands(Source, Estimate.Geometry, true);
  Result.Report.Geometry = Estimate.Geometry;
  Result.Report.BandsFound = Estimate.BandsFound;
  Result.Report.NoiseSigma = Reading.NoiseSigma;
  Result.Report.HeldShare = Reading.HeldShare;
  Result.Report.Fills = FillGaps(Reading.Sound, Reading.Held);
  Result.Report.GrainSolved = Reading.NoiseSigma > GrainFloor;
  if (Result.Report.GrainSolved) SolveNoisySound(Reading.Sound, Reading.Held, Reading.NoiseSigma);
  // Soft edges: every band pixel, edges included, seen through the
  // footprint that fits the blur, refines the sound read from the inner ones.
  if (Result.Report.GrainSolved && Result.Report.InnerPixelsOnly) {
    const TBlurredData Blurred =
        BlurredData(Source, Estimate.Geometry, Reading.Sound, Reading.GapLevel, Reading.NoiseSigma);
    Result.Report.BlurSigma = Blurred.BlurSigma;
    SolveMostProbable(Reading.Sound, Blurred.Data, false);
  }
  // A solve may overshoot where the picture says little; no drawn sample
  // lies outside the byte range.
  for (double& Sample : Reading.Sound) Sample = std::clamp(Sample, 0.0, 255.0);
  Result.Sound = std::move(Reading.Sound);
  return Result;
}
