#include "fidelity/FidelityDecoder.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "fidelity/BandAverageReading.h"
#include "fidelity/BandReading.h"
#include "fidelity/DamagedGeometry.h"
#include "fidelity/DrawnLayout.h"
#include "fidelity/GeometryEstimate.h"
#include "decoder/SampleExtraction.h"
#include "fidelity/NoisySolve.h"
#include "fidelity/PointSpread.h"
#include "fidelity/ResampledSolve.h"
#include "platform/Exceptions.h"

namespace {

// Edge pixels this much fainter than the inner ones, relative to the gap,
// show a blur that the edges would carry into the sound.
constexpr double SoftEdges = -0.05;
// Grain below this (grey levels) leaves the copies as they are read.
constexpr double GrainFloor = 0.5;
// What a pixel's grey, less the drawing's bias, can say of a sample.
constexpr double LowestHeld = -SampleBias, HighestHeld = 255 - SampleBias;

// The centre moved to the nearest half pixel, where pictures drawn around
// a point of the pixel grid have theirs.
TSpiralGeometry OnHalfPixels(TSpiralGeometry Geometry) {
  Geometry.CentreRow = std::round(2 * Geometry.CentreRow) / 2;
  Geometry.CentreColumn = std::round(2 * Geometry.CentreColumn) / 2;
  return Geometry;
}

// The copies of one sample agree to within the grain wherever the geometry
// is the drawing's; a resampled picture mixes neighbouring samples into
// every pixel and disagrees by far more (hundreds of grey levels squared
// for a turn of 2 degrees or a resize of 2 in 10,000).
bool CopiesAgree(const TBandReading& Reading) {
  return Reading.Disagreement <= 2 * Reading.NoiseSigma * Reading.NoiseSigma + 4;
}

std::optional<TGeometryEstimate> EstimateOfDrawnGeometry(const TRasterView& Source) {
  try {
    return EstimateGeometry(Source);
  } catch (const ESpiralGeometryError&) {
    return std::nullopt;
  }
}

// The band reading of a geometry that copies the drawing, the fills and the
// grain solve.
TFidelityResult DecodeCopies(const TRasterView& Source, TGeometryEstimate Estimate,
                             TBandReading Reading) {
  TFidelityResult Result;
  Result.Report.InnerPixelsOnly = Reading.EdgeContrast < SoftEdges;
  if (Result.Report.InnerPixelsOnly) Reading = ReadBands(Source, Estimate.Geometry, true);
  Result.Report.Geometry = Estimate.Geometry;
  Result.Report.BandsFound = Estimate.BandsFound;
  Result.Report.NoiseSigma = Reading.NoiseSigma;
  Result.Report.HeldShare = Reading.HeldShare;
  Result.Report.GrainSolved = Reading.NoiseSigma > GrainFloor;
  // Under grain the most probable sound replaces the fill and starts from
  // its model; grainy held-out samples choose straight lines by chance, and
  // a line only weakens that start.
  Result.Report.Fills = FillGaps(Reading.Sound, Reading.Held, !Result.Report.GrainSolved);
  if (Result.Report.GrainSolved) SolveNoisySound(Reading.Sound, Reading.Held, Reading.NoiseSigma);
  // Soft edges: every band pixel, edges included, seen through the
  // footprint that fits the blur, refines the sound read from the inner ones.
  if (Result.Report.GrainSolved && Result.Report.InnerPixelsOnly) {
    const TBlurredData Blurred =
        BlurredData(Source, Estimate.Geometry, Reading.Sound, Reading.GapLevel, Reading.NoiseSigma);
    Result.Report.BlurSigma = Blurred.BlurSigma;
    SolveMostProbable(Reading.Sound, Blurred.Data, false);
  }
  // No pixel can hold a sample beyond its grey less the bias; a solve that
  // runs away at a few samples (seen on a blurred grainy speech picture)
  // would otherwise spoil the whole sound's scale.
  for (double& Sample : Reading.Sound) Sample = std::clamp(Sample, LowestHeld, HighestHeld);
  Result.Sound = std::move(Reading.Sound);
  return Result;
}

// The measured spiral in the decoder's terms: drawn band middles and width.
TSpiralGeometry SpiralGeometryOf(const TMeasuredGeometry& Measured) {
  TSpiralGeometry Geometry;
  Geometry.CentreRow = Measured.Centre.Row;
  Geometry.CentreColumn = Measured.Centre.Column;
  Geometry.Scale = Measured.Scale();
  Geometry.StartBearing = Measured.StartBearing;
  Geometry.PixelsPerTurn = DrawnPixelsPerTurn;
  for (int Turn = 0; Turn < TurnCount; ++Turn)
    Geometry.TurnColumns[static_cast<std::size_t>(Turn)] =
        Measured.OuterRadius / Geometry.Scale - TurnInset(Turn);
  Geometry.BandWidth = Measured.BandWidth / Geometry.Scale;
  return Geometry;
}

TFidelityResult DecodeAcrossBands(const TRasterView& Source, const TMeasuredGeometry& Measured) {
  TFidelityResult Result;
  Result.Sound = ReadAcrossBands(Source, Measured);
  std::vector<std::uint8_t> Held(Result.Sound.size());
  long HeldCount = 0;
  for (std::size_t At = 0; At < Held.size(); ++At) {
    Held[At] = std::isnan(Result.Sound[At]) ? 0 : 1;
    HeldCount += Held[At];
  }
  if (HeldCount == 0) Fail(TMessage::NoSpiralBands);
  for (double& Sample : Result.Sound)
    if (std::isnan(Sample)) Sample = 0;
  Result.Report.Geometry = SpiralGeometryOf(Measured);
  Result.Report.BandsFound = TurnCount;
  Result.Report.HeldShare = static_cast<double>(HeldCount) / Held.size();
  Result.Report.Fills = FillGaps(Result.Sound, Held);
  SolveResampledSound(Source, Measured, Result.Sound);
  // Kept in the held range as the copies' solve is.
  for (double& Sample : Result.Sound) Sample = std::clamp(Sample, LowestHeld, HighestHeld);
  Result.Report.GeometryMeasured = true;
  Result.Report.ReadAcrossBands = true;
  return Result;
}

}  // namespace

TFidelityResult DecodeFidelity(const TRasterView& Source) {
  std::optional<TGeometryEstimate> Estimate = EstimateOfDrawnGeometry(Source);
  std::optional<TBandReading> Reading;
  if (Estimate) {
    // The band edges place the centre to about a thousandth of a pixel; a
    // drawing around a grid point is read exactly only from that point. The
    // pixels copying one sample agree best at the true centre.
    Reading = ReadBands(Source, Estimate->Geometry);
    const TSpiralGeometry Snapped = OnHalfPixels(Estimate->Geometry);
    if (Snapped.CentreRow != Estimate->Geometry.CentreRow ||
        Snapped.CentreColumn != Estimate->Geometry.CentreColumn) {
      TBandReading OnGrid = ReadBands(Source, Snapped);
      if (OnGrid.Disagreement < Reading->Disagreement) {
        Reading = std::move(OnGrid);
        Estimate->Geometry = Snapped;
      }
    }
    if (CopiesAgree(*Reading)) return DecodeCopies(Source, *Estimate, std::move(*Reading));
    // A blur mixes the gap into the band's edges, and the copies disagree
    // there alone: inner pixels that still agree place the drawing as well.
    if (Reading->EdgeContrast < SoftEdges && CopiesAgree(ReadBands(Source, Estimate->Geometry, true)))
      return DecodeCopies(Source, *Estimate, std::move(*Reading));
  }
  // Copies that disagree come from a blur as well as from resampling; only
  // the measured geometry tells the two apart.
  const TMeasuredGeometry Measured = MeasureSpiral(Source);
  const std::optional<TMeasuredGeometry> Drawn = OnDrawnGrid(Measured);
  if (Drawn && Estimate) return DecodeCopies(Source, *Estimate, std::move(*Reading));
  if (Drawn) {
    const TGeometryEstimate Found{SpiralGeometryOf(*Drawn), 0, TurnCount};
    TFidelityResult Result = DecodeCopies(Source, Found, ReadBands(Source, Found.Geometry));
    Result.Report.GeometryMeasured = true;
    return Result;
  }
  return DecodeAcrossBands(Source, Measured);
}
