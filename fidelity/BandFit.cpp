#include "fidelity/BandFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <vector>

#include "fidelity/Median.h"
#include "fidelity/RingPixels.h"
#include "platform/Exceptions.h"

namespace {

constexpr int Sectors = 64;
constexpr double ProfileBin = 0.25;  // pixels of straightened radius
constexpr int CentroidRounds = 4;
constexpr std::size_t FewestObservations = 40;
// Against one observation's weight of 1: enough to carry a place across a
// turn the picture lost, far too little to bend a measured one.
constexpr double NeighbourPull = 0.01;
// The band falls along a turn as far as from one turn to the next on the
// whole: the 39 spacings from the outermost band to the innermost set the
// pitch, far more surely than the slope within a turn, which a ray painter's
// ragged edges bend by some parts in 10,000.
constexpr double SpacingHold = 1e3;
// A real track's bands stand well out of the background, and take up part of
// a pitch, not all of it and not a sliver.
constexpr double FaintestBand = 10;  // grey levels
constexpr double NarrowestBand = 0.15, WidestBand = 0.85;  // of a pitch
constexpr std::size_t TopBins = 10;  // either side of the folded band's middle

// One band of one sector: the weighted sums that give its middle and the
// mean of each term of the model over the same weights.
struct TBandSums {
  double Weight = 0, Radius = 0, Fraction = 0, Sine = 0, Cosine = 0;
  TBandSums& operator+=(const TBandSums& Other) {
    Weight += Other.Weight;
    Radius += Other.Radius;
    Fraction += Other.Fraction;
    Sine += Other.Sine;
    Cosine += Other.Cosine;
    return *this;
  }
};

struct TObservation {
  int Turn;
  double Middle;  // weighted radius
  double Fraction, Sine, Cosine;
};

std::vector<TObservation> Observe(const TRasterView& Picture, const TMeasuredGeometry& Geometry) {
  const std::vector<TBandSums> Sums = SumOverRingPixels(
      Picture, Geometry, InnerTrackRadius(Geometry), OuterTrackRadius(Geometry),
      std::vector<TBandSums>(static_cast<std::size_t>(Sectors) * TurnCount),
      [&](std::vector<TBandSums>& Own, const TRingPixel& Pixel) {
        const int Turn = TurnAtStraightened(Geometry, Pixel.Straightened);
        if (Turn < 0) return;
        const auto Sector = std::min(Sectors - 1, static_cast<int>(Pixel.Fraction * Sectors));
        TBandSums& Band = Own[static_cast<std::size_t>(Sector * TurnCount + Turn)];
        // A sector holds more pixels at a larger radius; per unit of radius
        // and bearing they weigh alike.
        const double Weight = Pixel.Value / Pixel.Radius;
        Band.Weight += Weight;
        Band.Radius += Weight * Pixel.Radius;
        Band.Fraction += Weight * Pixel.Fraction;
        Band.Sine += Weight * Pixel.Sine;
        Band.Cosine += Weight * Pixel.Cosine;
      },
      AddSums<TBandSums>);
  std::vector<double> Weights;
  for (const TBandSums& Band : Sums)
    if (Band.Weight > 0) Weights.push_back(Band.Weight);
  if (Weights.size() < FewestObservations) Fail(TMessage::NoSpiralFit);
  const double Enough = 0.3 * UpperMedian(Weights);
  std::vector<TObservation> Observations;
  for (std::size_t At = 0; At < Sums.size(); ++At) {
    const TBandSums& Band = Sums[At];
    if (Band.Weight < Enough) continue;
    Observations.push_back({static_cast<int>(At % TurnCount), Band.Radius / Band.Weight,
                            Band.Fraction / Band.Weight, Band.Sine / Band.Weight,
                            Band.Cosine / Band.Weight});
  }
  return Observations;
}

// Unknowns: the 40 places, the column shift, the row shift and, unless it
// is kept, the pitch.
constexpr Eigen::Index ColumnShift = TurnCount, RowShift = TurnCount + 1, PitchTerm = TurnCount + 2;

Eigen::VectorXd Solve(const std::vector<TObservation>& Observations, const std::vector<bool>& Kept,
                      const TMeasuredGeometry& Geometry, bool KeepPitch) {
  const auto Count = static_cast<Eigen::Index>(std::count(Kept.begin(), Kept.end(), true));
  const Eigen::Index Unknowns = KeepPitch ? PitchTerm : PitchTerm + 1;
  const Eigen::Index Pulls = TurnCount - 2 + (KeepPitch ? 0 : 1);
  Eigen::MatrixXd Design = Eigen::MatrixXd::Zero(Count + Pulls, Unknowns);
  Eigen::VectorXd Target = Eigen::VectorXd::Zero(Count + Pulls);
  Eigen::Index Row = 0;
  for (std::size_t At = 0; At < Observations.size(); ++At) {
    if (!Kept[At]) continue;
    const TObservation& Seen = Observations[At];
    Design(Row, Seen.Turn) = 1;
    Design(Row, ColumnShift) = Seen.Sine;
    Design(Row, RowShift) = -Seen.Cosine;
    Target(Row) = Seen.Middle;
    if (KeepPitch)
      Target(Row) += Seen.Fraction * Geometry.PixelsPerTurn;
    else
      Design(Row, PitchTerm) = -Seen.Fraction;
    ++Row;
  }
  for (int Turn = 1; Turn + 1 < TurnCount; ++Turn, ++Row) {
    Design(Row, Turn - 1) = NeighbourPull;
    Design(Row, Turn) = -2 * NeighbourPull;
    Design(Row, Turn + 1) = NeighbourPull;
  }
  if (!KeepPitch) {
    Design(Row, 0) = SpacingHold;
    Design(Row, TurnCount - 1) = -SpacingHold;
    Design(Row, PitchTerm) = -(TurnCount - 1) * SpacingHold;
  }
  return Design.colPivHouseholderQr().solve(Target);
}

double Residual(const TObservation& Seen, const Eigen::VectorXd& Solution, const TMeasuredGeometry& Geometry,
                bool KeepPitch) {
  const double Pitch = KeepPitch ? Geometry.PixelsPerTurn : Solution(PitchTerm);
  return Seen.Middle - (Solution(Seen.Turn) - Pitch * Seen.Fraction + Solution(ColumnShift) * Seen.Sine -
                        Solution(RowShift) * Seen.Cosine);
}

// Least squares, then once more without the observations far off the first
// solution (a sector where a crop cut a band, a blot on the picture).
Eigen::VectorXd RobustSolve(const std::vector<TObservation>& Observations, const TMeasuredGeometry& Geometry,
                            bool KeepPitch) {
  std::vector<bool> Kept(Observations.size(), true);
  const Eigen::VectorXd First = Solve(Observations, Kept, Geometry, KeepPitch);
  std::vector<double> Deviations;
  for (const TObservation& Seen : Observations)
    Deviations.push_back(std::abs(Residual(Seen, First, Geometry, KeepPitch)));
  const double Limit = OutlierLimit(Deviations, 1e-6);
  for (std::size_t At = 0; At < Observations.size(); ++At) Kept[At] = Deviations[At] <= Limit;
  if (static_cast<std::size_t>(std::count(Kept.begin(), Kept.end(), true)) < FewestObservations)
    Fail(TMessage::NoSpiralFit);
  return Solve(Observations, Kept, Geometry, KeepPitch);
}

}  // namespace

double InnerTrackRadius(const TMeasuredGeometry& Geometry) {
  return std::max(1.0, Geometry.TurnMiddles[TurnCount - 1] - 2 * Geometry.PixelsPerTurn);
}

double OuterTrackRadius(const TMeasuredGeometry& Geometry) {
  return Geometry.OuterRadius() + Geometry.PixelsPerTurn;
}

double OutermostBandMiddle(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                           const TTrackRing& Ring) {
  const double From = std::max(1.0, Ring.Inner - Geometry.PixelsPerTurn);
  const double To = Ring.Outer + 2 * Geometry.PixelsPerTurn;
  const auto Bins = static_cast<std::size_t>((To + Geometry.PixelsPerTurn - From) / ProfileBin) + 1;
  const std::vector<double> Profile = SumOverRingPixels(
      Picture, Geometry, From, To, std::vector<double>(Bins),
      [&](std::vector<double>& Own, const TRingPixel& Pixel) {
        const double At = (Pixel.Straightened - From) / ProfileBin;
        if (At >= 0 && At < static_cast<double>(Bins)) Own[static_cast<std::size_t>(At)] += Pixel.Value;
      },
      AddSums<double>);
  const double Peak = *std::max_element(Profile.begin(), Profile.end());
  std::size_t Edge = Bins;
  while (Edge > 0 && Profile[Edge - 1] < Peak / 2) --Edge;
  if (Edge == 0) Fail(TMessage::NoSpiralBands);
  // From just inside the outer edge, the centroid of one pitch settles on
  // the band's middle.
  double Middle = From + Edge * ProfileBin - Geometry.PixelsPerTurn / 4;
  for (int Round = 0; Round < CentroidRounds; ++Round) {
    double Weight = 0, Moment = 0;
    for (std::size_t Bin = 0; Bin < Bins; ++Bin) {
      const double Radius = From + (Bin + 0.5) * ProfileBin;
      if (std::abs(Radius - Middle) > Geometry.PixelsPerTurn / 2 || Profile[Bin] <= 0) continue;
      Weight += Profile[Bin];
      Moment += Profile[Bin] * Radius;
    }
    if (Weight <= 0) Fail(TMessage::NoSpiralBands);
    Middle = Moment / Weight;
  }
  return Middle;
}

void RefineCentreAndBands(const TRasterView& Picture, TMeasuredGeometry& Geometry, int Rounds,
                          bool KeepPitch) {
  for (int Round = 0; Round < Rounds; ++Round) {
    const Eigen::VectorXd Solution = RobustSolve(Observe(Picture, Geometry), Geometry, KeepPitch);
    if (!Solution.allFinite() || (!KeepPitch && !(Solution(PitchTerm) > 0))) Fail(TMessage::NoSpiralFit);
    for (int Turn = 0; Turn < TurnCount; ++Turn) Geometry.TurnMiddles[Turn] = Solution(Turn);
    if (!KeepPitch) Geometry.PixelsPerTurn = Solution(PitchTerm);
    Geometry.Centre.Column += Solution(ColumnShift);
    Geometry.Centre.Row += Solution(RowShift);
  }
}

std::vector<TBandSighting> BandSightings(const TRasterView& Picture, const TMeasuredGeometry& Geometry) {
  const std::vector<TObservation> Observations = Observe(Picture, Geometry);
  std::vector<double> Deviations;
  for (const TObservation& Seen : Observations)
    Deviations.push_back(std::abs(Seen.Middle - Geometry.MiddleAt(Seen.Turn, Seen.Fraction)));
  const double Limit = OutlierLimit(Deviations, 1e-6);
  std::vector<TBandSighting> Sightings;
  for (std::size_t At = 0; At < Observations.size(); ++At) {
    const TObservation& Seen = Observations[At];
    if (Deviations[At] > Limit) continue;
    const double Bearing = std::atan2(Seen.Sine, Seen.Cosine) * (180 / std::numbers::pi);
    Sightings.push_back({Seen.Turn, PolarPoint(Geometry.Centre, Bearing, Seen.Middle)});
  }
  return Sightings;
}

TFoldedBands FoldBands(const TRasterView& Picture, const TMeasuredGeometry& Geometry) {
  TFoldedBands Folded;
  Folded.Half = Geometry.PixelsPerTurn / 2;
  const auto Bins = static_cast<std::size_t>(2 * Folded.Half / TFoldedBands::Bin) + 1;
  const std::vector<double> Sums = SumOverRingPixels(
      Picture, Geometry, InnerTrackRadius(Geometry), OuterTrackRadius(Geometry), std::vector<double>(2 * Bins),
      [&](std::vector<double>& Own, const TRingPixel& Pixel) {
        const int Turn = TurnAtStraightened(Geometry, Pixel.Straightened);
        if (Turn < 0) return;
        const double Offset = Pixel.Straightened - Geometry.TurnMiddles[Turn];
        const double At = (Offset + Folded.Half) / TFoldedBands::Bin;
        if (!(At >= 0 && At < static_cast<double>(Bins))) return;
        Own[static_cast<std::size_t>(At)] += Pixel.Value;
        Own[Bins + static_cast<std::size_t>(At)] += 1;
      },
      AddSums<double>);
  Folded.Sums.assign(Sums.begin(), Sums.begin() + static_cast<std::ptrdiff_t>(Bins));
  Folded.Counts.assign(Sums.begin() + static_cast<std::ptrdiff_t>(Bins), Sums.end());
  return Folded;
}

double TFoldedBands::MeanAt(double Offset) const {
  const double At = (Offset + Half) / Bin - 0.5;
  const auto Low = static_cast<std::size_t>(std::clamp(std::floor(At), 0.0, Sums.size() - 2.0));
  auto Mean = [&](std::size_t Index) { return Counts[Index] > 0 ? Sums[Index] / Counts[Index] : 0; };
  const double Share = std::clamp(At - static_cast<double>(Low), 0.0, 1.0);
  return Mean(Low) + Share * (Mean(Low + 1) - Mean(Low));
}

double MeasureBandWidth(const TFoldedBands& Folded, const TMeasuredGeometry& Geometry) {
  constexpr double Bin = TFoldedBands::Bin;
  const double Half = Folded.Half;
  const std::vector<double>& Profile = Folded.Sums;
  const std::size_t Bins = Profile.size();
  const std::size_t Middle = Bins / 2;
  // Half a pixel of bins either side of the middle is the band's top; a
  // pitch too short for them holds no band to measure.
  if (Middle < TopBins + 1) Fail(TMessage::NoSpiralBands);
  double Top = 0;
  for (std::size_t At = Middle - TopBins; At <= Middle + TopBins; ++At) Top += Profile[At];
  Top /= 2 * TopBins + 1;
  if (Top < FaintestBand) Fail(TMessage::NoSpiralBands);
  const double Level = Top / 2;  // the gaps hold the background: 0 here
  auto Crossing = [&](int Direction) {
    std::size_t At = Middle;
    while (At > 0 && At + 1 < Bins && Profile[At] > Level) At += Direction;
    const std::size_t Inside = At - Direction;
    const double Share = (Profile[Inside] - Level) / (Profile[Inside] - Profile[At]);
    return (static_cast<double>(Inside) + Direction * Share + 0.5) * Bin - Half;
  };
  const double Width = Crossing(+1) - Crossing(-1);
  if (!(Width > NarrowestBand * Geometry.PixelsPerTurn && Width < WidestBand * Geometry.PixelsPerTurn))
    Fail(TMessage::NoSpiralBands);
  return Width;
}
