// The geometry of a spiral picture, from the picture alone.
//
// Model: around a dark disc, turn k of the track is a band of constant width
// whose middle lies at unwrapped column c - s(k), where s(k) is either k
// pitches or k pitches rounded to whole columns (the two ways a picture can be
// drawn; the one that fits the bands better is taken). Between the bands lies
// one grey, the gap level; a band pixel differs from it by more than half
// the band pixels' typical contrast (grain crosses that rarely, a soft edge
// crosses it at the edge itself, and samples that happen to be drawn near the
// gap grey are rare enough to leave the edges where they are).
//
// Estimation: the centre starts as the disc's dark centroid. Every ring pixel
// is mapped to its unwrapped column around it, and the share of band pixels
// per eighth of a column shows each band as a plateau; its two half-height
// crossings are its edges. A centre that is off by (dr, dc) shifts the bands
// of bearing t by dr cos t - dc sin t, so the band offset measured in 32
// sectors of bearing, fitted as a + b sin t + g cos t, moves the centre by
// (-g, +b); a few rounds settle it well below a hundredth of a pixel.
#include "fidelity/GeometryEstimate.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "decoder/DiscCentre.h"
#include "fidelity/AnnulusPixels.h"
#include "platform/Exceptions.h"

namespace {

// Drawn radii searched for bands: inside the innermost turn's last sample,
// outside the outermost turn's widest band.
constexpr double SearchInner = 380;
constexpr double SearchOuter = 976;
constexpr int BinsPerColumn = 8;
constexpr int SectorCount = 32;
constexpr int BinsPerSectorColumn = 16;
constexpr int RefinementRounds = 4;
constexpr double SettledMove = 0.002;  // pixels: a smaller move leaves the bands where they are
constexpr int BandContrast = 10;        // grey levels from the gap level
constexpr double NarrowestBand = 1.0;   // columns; narrower plateaus are stray pixels
constexpr int FewestBands = 10;
constexpr double WorstBandFit = 1.0;    // columns, root mean square

struct TBandEdges {
  double Low;
  double High;
  double Middle() const { return (Low + High) / 2; }
};

// A band pixel differs from the gap grey by more than Threshold.
struct TBandTest {
  std::uint8_t GapLevel;
  int Threshold;
  bool operator()(std::uint8_t Value) const {
    return std::abs(static_cast<int>(Value) - static_cast<int>(GapLevel)) > Threshold;
  }
};

// Half the typical contrast of the band pixels, so that a soft band edge is
// found where it crosses half way, as a sharp one is.
TBandTest BandTestFor(const std::vector<TAnnulusPixel>& Pixels, std::uint8_t GapLevel) {
  std::vector<int> Contrasts;
  for (const TAnnulusPixel& Pixel : Pixels) {
    const int Contrast = std::abs(static_cast<int>(Pixel.Value) - static_cast<int>(GapLevel));
    if (Contrast > BandContrast) Contrasts.push_back(Contrast);
  }
  if (Contrasts.empty()) return {GapLevel, BandContrast};
  const auto Middle = Contrasts.begin() + static_cast<std::ptrdiff_t>(Contrasts.size() / 2);
  std::nth_element(Contrasts.begin(), Middle, Contrasts.end());
  return {GapLevel, std::max(BandContrast, *Middle / 2)};
}

// The commonest grey of the ring, smoothed over five levels so that grain
// does not split it.
std::uint8_t GapLevelOf(const std::vector<TAnnulusPixel>& Pixels) {
  std::vector<long> Counts(256, 0);
  for (const TAnnulusPixel& Pixel : Pixels) ++Counts[Pixel.Value];
  int Best = 0;
  long BestSum = -1;
  for (int Level = 0; Level < 256; ++Level) {
    long Sum = 0;
    for (int Near = std::max(0, Level - 2); Near <= std::min(255, Level + 2); ++Near) Sum += Counts[Near];
    if (Sum > BestSum) BestSum = Sum, Best = Level;
  }
  return static_cast<std::uint8_t>(Best);
}

// The share of band pixels in each bin.
std::vector<double> BandShare(const std::vector<double>& Bands, const std::vector<double>& All) {
  std::vector<double> Share(All.size(), 0);
  for (std::size_t Bin = 0; Bin < All.size(); ++Bin)
    if (All[Bin] > 0) Share[Bin] = Bands[Bin] / All[Bin];
  return Share;
}

// Where the share crosses one half between bin centres Bin and Bin + 1.
double HalfCrossing(const std::vector<double>& Share, std::size_t Bin, double First, double BinWidth) {
  const double Step = Share[Bin] - Share[Bin + 1];
  const double Part = Step == 0 ? 0.5 : (Share[Bin] - 0.5) / Step;
  return First + (static_cast<double>(Bin) + 0.5 + Part) * BinWidth;
}

// The plateaus of the band share over unwrapped columns, outermost first.
std::vector<TBandEdges> FindBands(const std::vector<TAnnulusPixel>& Pixels, const TBandTest& IsBand,
                                  double Pitch) {
  const double First = SearchInner;
  const double BinWidth = 1.0 / BinsPerColumn;
  const std::size_t BinCount = static_cast<std::size_t>((SearchOuter + Pitch - First) * BinsPerColumn);
  std::vector<double> Bands(BinCount, 0), All(BinCount, 0);
  for (const TAnnulusPixel& Pixel : Pixels) {
    const double At = (Pixel.Column - First) / BinWidth;
    if (At < 0 || At >= static_cast<double>(BinCount)) continue;
    const auto Bin = static_cast<std::size_t>(At);
    All[Bin] += 1;
    if (IsBand(Pixel.Value)) Bands[Bin] += 1;
  }
  const std::vector<double> Share = BandShare(Bands, All);

  std::vector<TBandEdges> Found;
  bool Open = false;
  double High = 0;
  for (std::size_t Bin = BinCount - 1; Bin-- > 0 && Found.size() < TurnCount;) {
    const bool Inside = Share[Bin] >= 0.5, InsideAbove = Share[Bin + 1] >= 0.5;
    if (Inside && !InsideAbove) Open = true, High = HalfCrossing(Share, Bin, First, BinWidth);
    if (!Inside && InsideAbove && Open) {
      const double Low = HalfCrossing(Share, Bin, First, BinWidth);
      if (High - Low >= NarrowestBand) Found.push_back({Low, High});
      Open = false;
    }
  }
  return Found;
}

// How far turn k's band lies inside the outermost one, in each drawing.
double ContinuousShift(int Turn, double Pitch) { return Turn * Pitch; }
double RoundedShift(int Turn, double Pitch) { return std::round(Turn * Pitch); }

struct TTurnFit {
  double Outer;
  double Rms;
};

template <class TShift>
TTurnFit FitTurns(const std::vector<TBandEdges>& Bands, double Pitch, TShift Shift) {
  double Sum = 0;
  for (std::size_t Turn = 0; Turn < Bands.size(); ++Turn)
    Sum += Bands[Turn].Middle() + Shift(static_cast<int>(Turn), Pitch);
  const double Outer = Sum / static_cast<double>(Bands.size());
  double Square = 0;
  for (std::size_t Turn = 0; Turn < Bands.size(); ++Turn) {
    const double Miss = Bands[Turn].Middle() + Shift(static_cast<int>(Turn), Pitch) - Outer;
    Square += Miss * Miss;
  }
  return {Outer, std::sqrt(Square / static_cast<double>(Bands.size()))};
}

// Places every turn by the drawing that fits the measured bands better.
void PlaceTurns(const std::vector<TBandEdges>& Bands, TSpiralGeometry& Geometry) {
  if (static_cast<int>(Bands.size()) < FewestBands) Fail(TMessage::NoSpiralBands);
  const double Pitch = Geometry.PixelsPerTurn;
  const TTurnFit Continuous = FitTurns(Bands, Pitch, ContinuousShift);
  const TTurnFit Rounded = FitTurns(Bands, Pitch, RoundedShift);
  const bool UseRounded = Rounded.Rms <= Continuous.Rms;
  const TTurnFit& Fit = UseRounded ? Rounded : Continuous;
  if (!(Fit.Rms <= WorstBandFit)) Fail(TMessage::NoSpiralBands);
  for (int Turn = 0; Turn < TurnCount; ++Turn)
    Geometry.TurnColumns[Turn] =
        Fit.Outer - (UseRounded ? RoundedShift(Turn, Pitch) : ContinuousShift(Turn, Pitch));
  double Width = 0;
  for (const TBandEdges& Band : Bands) Width += Band.High - Band.Low;
  Geometry.BandWidth = Width / static_cast<double>(Bands.size());
}

struct TSectorOffset {
  double Bearing;  // radians
  double Offset;   // columns the bands lie outside where they were placed
};

// The middle of the plateau around 0 in one sector's band share.
std::optional<double> PlateauMiddle(const std::vector<double>& Share, double First, double BinWidth) {
  const std::size_t Zero = static_cast<std::size_t>(-First / BinWidth);
  if (Share[Zero] < 0.5) return std::nullopt;
  std::size_t Up = Zero, Down = Zero;
  while (Up + 1 < Share.size() && Share[Up + 1] >= 0.5) ++Up;
  while (Down > 0 && Share[Down - 1] >= 0.5) --Down;
  if (Up + 1 >= Share.size() || Down == 0) return std::nullopt;
  const double High = HalfCrossing(Share, Up, First, BinWidth);
  const double Low = HalfCrossing(Share, Down - 1, First, BinWidth);
  return (Low + High) / 2;
}

std::vector<TSectorOffset> SectorOffsets(const std::vector<TAnnulusPixel>& Pixels,
                                         const TSpiralGeometry& Geometry, const TBandTest& IsBand) {
  const double Half = Geometry.PixelsPerTurn / 2;
  const double BinWidth = 1.0 / BinsPerSectorColumn;
  const std::size_t BinCount = static_cast<std::size_t>(2 * Half / BinWidth);
  std::vector<std::vector<double>> Bands(SectorCount, std::vector<double>(BinCount, 0));
  std::vector<std::vector<double>> All = Bands;
  for (const TAnnulusPixel& Pixel : Pixels) {
    const double Off = Pixel.Column - Geometry.TurnColumns[NearestTurn(Geometry, Pixel.Column)];
    const double At = (Off + Half) / BinWidth;
    if (At < 0 || At >= static_cast<double>(BinCount)) continue;
    const int Sector = std::min(SectorCount - 1, static_cast<int>(Pixel.Row * SectorCount / TurnSamples));
    const auto Bin = static_cast<std::size_t>(At);
    All[Sector][Bin] += 1;
    if (IsBand(Pixel.Value)) Bands[Sector][Bin] += 1;
  }
  std::vector<TSectorOffset> Offsets;
  for (int Sector = 0; Sector < SectorCount; ++Sector) {
    const auto Middle = PlateauMiddle(BandShare(Bands[Sector], All[Sector]), -Half, BinWidth);
    if (!Middle) continue;
    const double Row = (Sector + 0.5) * TurnSamples / SectorCount;
    const double Bearing = Geometry.StartBearing - Row * 360.0 / TurnSamples;
    Offsets.push_back({Bearing * std::numbers::pi / 180, *Middle});
  }
  return Offsets;
}

// Moves the centre against the sine and cosine the band offsets follow and
// returns how far; nothing when too few sectors show a band to fit them.
std::optional<double> RefineCentre(const std::vector<TSectorOffset>& Offsets, TSpiralGeometry& Geometry) {
  if (Offsets.size() < 8) return std::nullopt;
  Eigen::MatrixXd Terms(static_cast<Eigen::Index>(Offsets.size()), 3);
  Eigen::VectorXd Measured(static_cast<Eigen::Index>(Offsets.size()));
  for (std::size_t At = 0; At < Offsets.size(); ++At) {
    const auto Row = static_cast<Eigen::Index>(At);
    Terms(Row, 0) = 1;
    Terms(Row, 1) = std::sin(Offsets[At].Bearing);
    Terms(Row, 2) = std::cos(Offsets[At].Bearing);
    Measured(Row) = Offsets[At].Offset;
  }
  const Eigen::Vector3d Fit = Terms.colPivHouseholderQr().solve(Measured);
  Geometry.CentreRow -= Fit(2) * Geometry.Scale;
  Geometry.CentreColumn += Fit(1) * Geometry.Scale;
  return std::hypot(Fit(1), Fit(2)) * Geometry.Scale;
}

TSpiralGeometry StartingGeometry(const TRasterView& Source) {
  TSpiralGeometry Geometry;
  try {
    const TCentre Centre = FindDiscCentre(Source);
    Geometry.CentreRow = static_cast<double>(Centre.Row);
    Geometry.CentreColumn = static_cast<double>(Centre.Column);
  } catch (const EInvalidOp&) {
    Fail(TMessage::NoSpiralDisc);
  }
  return Geometry;
}

}  // namespace

TGeometryEstimate EstimateGeometry(const TRasterView& Source) {
  TGeometryEstimate Estimate;
  TSpiralGeometry& Geometry = Estimate.Geometry;
  Geometry = StartingGeometry(Source);
  std::vector<TAnnulusPixel> Pixels = AnnulusPixels(Source, Geometry, SearchInner, SearchOuter);
  if (Pixels.empty()) Fail(TMessage::NoSpiralBands);
  Estimate.GapLevel = GapLevelOf(Pixels);
  const TBandTest IsBand = BandTestFor(Pixels, Estimate.GapLevel);
  for (int Round = 0;; ++Round) {
    const std::vector<TBandEdges> Bands = FindBands(Pixels, IsBand, Geometry.PixelsPerTurn);
    PlaceTurns(Bands, Geometry);
    Estimate.BandsFound = static_cast<int>(Bands.size());
    if (Round == RefinementRounds) break;
    const std::optional<double> Moved =
        RefineCentre(SectorOffsets(Pixels, Geometry, IsBand), Geometry);
    if (!Moved || *Moved < SettledMove) break;
    Pixels = AnnulusPixels(Source, Geometry, SearchInner, SearchOuter);
  }
  return Estimate;
}
