#include "fidelity/BandFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <vector>

#include "fidelity/DrawnLayout.h"
#include "fidelity/RingPixels.h"
#include "platform/Exceptions.h"

namespace {

constexpr int Sectors = 64;
constexpr double ProfileBin = 0.25;  // pixels of straightened radius
constexpr int CentroidRounds = 4;
constexpr std::size_t FewestObservations = 40;
constexpr double OutlierFactor = 4;  // times the median absolute residual
// A real track's bands stand well out of the background, and take up part of
// a pitch, not all of it and not a sliver.
constexpr double FaintestBand = 10;  // grey levels
constexpr double NarrowestBand = 0.15, WidestBand = 0.85;  // of a pitch

// Which band a straightened radius falls in: the nearest turn's, by a table
// of half drawn pixels of inset (the midpoints between turns' insets are
// whole or half pixels); -1 beyond the track by more than half a pitch.
class TTurnTable {
 public:
  explicit TTurnTable(const TMeasuredGeometry& Geometry)
      : FOuter(Geometry.OuterRadius), FPerPixel(1 / Geometry.Scale()) {
    for (std::size_t Cell = 0; Cell < FTurns.size(); ++Cell) {
      const double Inset = (Cell + 0.5) / 2 - FirstInset;
      int Best = 0;
      for (int Turn = 1; Turn < DrawnTurns; ++Turn)
        if (std::abs(Inset - TurnInset(Turn)) < std::abs(Inset - TurnInset(Best))) Best = Turn;
      FTurns[Cell] = std::abs(Inset - TurnInset(Best)) < DrawnPixelsPerTurn / 2 ? Best : -1;
    }
  }

  int TurnAt(double Straightened) const {
    const double Cell = ((FOuter - Straightened) * FPerPixel + FirstInset) * 2;
    if (!(Cell >= 0 && Cell < static_cast<double>(FTurns.size()))) return -1;
    return FTurns[static_cast<std::size_t>(Cell)];
  }

 private:
  static constexpr double FirstInset = 8;  // drawn pixels outside the outer band
  double FOuter, FPerPixel;
  std::array<int, 2 * (8 + 470 + 8)> FTurns;
};

double BandMiddleOf(const TMeasuredGeometry& Geometry, int Turn) {
  return Geometry.OuterRadius - Geometry.Scale() * TurnInset(Turn);
}

// One band of one sector: the weighted sums that give its middle and the
// mean of each term of the model over the same weights.
struct TBandSums {
  double Weight = 0, Straightened = 0, Fraction = 0, Sine = 0, Cosine = 0;
};

struct TObservation {
  double Middle;   // weighted straightened radius, less the pitch's share
  double Inset;    // drawn inset plus the fraction's share, in drawn pixels
  double Sine, Cosine;
};

std::vector<TObservation> Observe(const TRasterView& Picture, const TMeasuredGeometry& Geometry) {
  std::vector<TBandSums> Sums(static_cast<std::size_t>(Sectors) * DrawnTurns);
  const TTurnTable Turns(Geometry);
  ForEachRingPixel(Picture, Geometry, InnerTrackRadius(Geometry), OuterTrackRadius(Geometry),
                   [&](const TRingPixel& Pixel) {
                     const int Turn = Turns.TurnAt(Pixel.Straightened);
                     if (Turn < 0) return;
                     const auto Sector = std::min(Sectors - 1, static_cast<int>(Pixel.Fraction * Sectors));
                     TBandSums& Band = Sums[static_cast<std::size_t>(Sector * DrawnTurns + Turn)];
                     // A sector holds more pixels at a larger radius; per
                     // unit of radius and bearing they weigh alike.
                     const double Weight = Pixel.Value / Pixel.Radius;
                     Band.Weight += Weight;
                     Band.Straightened += Weight * Pixel.Straightened;
                     Band.Fraction += Weight * Pixel.Fraction;
                     Band.Sine += Weight * Pixel.Sine;
                     Band.Cosine += Weight * Pixel.Cosine;
                   });
  std::vector<double> Weights;
  for (const TBandSums& Band : Sums)
    if (Band.Weight > 0) Weights.push_back(Band.Weight);
  if (Weights.size() < FewestObservations) Fail(TMessage::NoSpiralFit);
  std::nth_element(Weights.begin(), Weights.begin() + static_cast<std::ptrdiff_t>(Weights.size() / 2), Weights.end());
  const double Enough = 0.3 * Weights[Weights.size() / 2];
  std::vector<TObservation> Observations;
  for (std::size_t At = 0; At < Sums.size(); ++At) {
    const TBandSums& Band = Sums[At];
    if (Band.Weight < Enough) continue;
    const int Turn = static_cast<int>(At % DrawnTurns);
    const double Fraction = Band.Fraction / Band.Weight;
    Observations.push_back({Band.Straightened / Band.Weight - Fraction * Geometry.PixelsPerTurn,
                            TurnInset(Turn) + Fraction * DrawnPixelsPerTurn,
                            Band.Sine / Band.Weight, Band.Cosine / Band.Weight});
  }
  return Observations;
}

// Unknowns: outer radius, scale, column shift, row shift.
Eigen::Vector4d Solve(const std::vector<TObservation>& Observations, const std::vector<bool>& Kept) {
  const auto Count = static_cast<Eigen::Index>(std::count(Kept.begin(), Kept.end(), true));
  Eigen::MatrixXd Design(Count, 4);
  Eigen::VectorXd Target(Count);
  Eigen::Index Row = 0;
  for (std::size_t At = 0; At < Observations.size(); ++At) {
    if (!Kept[At]) continue;
    const TObservation& Seen = Observations[At];
    Design.row(Row) << 1, -Seen.Inset, Seen.Sine, -Seen.Cosine;
    Target(Row++) = Seen.Middle;
  }
  return Design.colPivHouseholderQr().solve(Target);
}

double Residual(const TObservation& Seen, const Eigen::Vector4d& Solution) {
  return Seen.Middle - (Solution(0) - Solution(1) * Seen.Inset + Solution(2) * Seen.Sine -
                        Solution(3) * Seen.Cosine);
}

// Least squares, then once more without the observations far off the first
// solution (a sector where a crop cut a band, a blot on the picture).
Eigen::Vector4d RobustSolve(const std::vector<TObservation>& Observations) {
  std::vector<bool> Kept(Observations.size(), true);
  const Eigen::Vector4d First = Solve(Observations, Kept);
  std::vector<double> Deviations;
  for (const TObservation& Seen : Observations) Deviations.push_back(std::abs(Residual(Seen, First)));
  std::vector<double> Sorted = Deviations;
  std::nth_element(Sorted.begin(), Sorted.begin() + static_cast<std::ptrdiff_t>(Sorted.size() / 2), Sorted.end());
  const double Limit = OutlierFactor * std::max(Sorted[Sorted.size() / 2], 1e-6);
  for (std::size_t At = 0; At < Observations.size(); ++At) Kept[At] = Deviations[At] <= Limit;
  if (static_cast<std::size_t>(std::count(Kept.begin(), Kept.end(), true)) < FewestObservations)
    Fail(TMessage::NoSpiralFit);
  return Solve(Observations, Kept);
}

}  // namespace

double InnerTrackRadius(const TMeasuredGeometry& Geometry) {
  return std::max(1.0, BandMiddleOf(Geometry, DrawnTurns - 1) - 2 * Geometry.PixelsPerTurn);
}

double OuterTrackRadius(const TMeasuredGeometry& Geometry) {
  return Geometry.OuterRadius + Geometry.PixelsPerTurn;
}

double OutermostBandMiddle(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                           const TTrackRing& Ring) {
  const double From = std::max(1.0, Ring.Inner - Geometry.PixelsPerTurn);
  const double To = Ring.Outer + 2 * Geometry.PixelsPerTurn;
  const auto Bins = static_cast<std::size_t>((To + Geometry.PixelsPerTurn - From) / ProfileBin) + 1;
  std::vector<double> Profile(Bins);
  ForEachRingPixel(Picture, Geometry, From, To, [&](const TRingPixel& Pixel) {
    const auto Bin = static_cast<std::size_t>((Pixel.Straightened - From) / ProfileBin);
    if (Bin < Bins) Profile[Bin] += Pixel.Value;
  });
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

void RefineCentreAndPitch(const TRasterView& Picture, TMeasuredGeometry& Geometry, int Rounds) {
  for (int Round = 0; Round < Rounds; ++Round) {
    const Eigen::Vector4d Solution = RobustSolve(Observe(Picture, Geometry));
    if (!(Solution(1) > 0) || !Solution.allFinite()) Fail(TMessage::NoSpiralFit);
    Geometry.OuterRadius = Solution(0);
    Geometry.PixelsPerTurn = Solution(1) * DrawnPixelsPerTurn;
    Geometry.Centre.Column += Solution(2);
    Geometry.Centre.Row += Solution(3);
  }
}

double MeasureBandWidth(const TRasterView& Picture, const TMeasuredGeometry& Geometry) {
  constexpr double Bin = 0.05;
  const double Half = Geometry.PixelsPerTurn / 2;
  const auto Bins = static_cast<std::size_t>(2 * Half / Bin) + 1;
  std::vector<double> Profile(Bins);
  const TTurnTable Turns(Geometry);
  ForEachRingPixel(Picture, Geometry, InnerTrackRadius(Geometry), OuterTrackRadius(Geometry),
                   [&](const TRingPixel& Pixel) {
                     const int Turn = Turns.TurnAt(Pixel.Straightened);
                     if (Turn < 0) return;
                     const double Offset = Pixel.Straightened - BandMiddleOf(Geometry, Turn);
                     const auto At = static_cast<std::size_t>((Offset + Half) / Bin);
                     if (At >= Bins) return;
                     Profile[At] += Pixel.Value;
                   });
  const std::size_t Middle = Bins / 2;
  double Top = 0;
  int TopBins = 0;
  for (std::size_t At = Middle - 10; At <= Middle + 10; ++At, ++TopBins) Top += Profile[At];
  Top /= TopBins;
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
