// Reading the samples from the band pixels.
//
// Model: the picture was drawn at the estimated geometry by painting, turn
// after turn from the outside in, row after row of the turn, each sample
// across the band's whole columns of the unwrapped raster onto the nearest
// source pixel: a pixel that several points land on holds the last of them,
// as red, plus a bias of 20; a pixel that none lands on holds the gap grey.
// Both carry whatever grain the picture has. Drawing the same points again
// tells for every band pixel which sample it is an exact copy of; the
// pixels that copy the same sample are averaged, which also lowers the
// grain. Where the circumference is shorter than a turn, later samples
// overwrite earlier ones and some samples are held by no pixel at all; they
// are left for the gap filling. The grain is measured on the pixels that no
// point lands on and none of whose four neighbours does, as the spread of
// their values about their median (scaled median absolute deviation). A
// blurred picture mixes the gap grey into the band's edge pixels; then only
// the inner ones, all of whose four neighbours are band pixels, are read.
#include "fidelity/BandReading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double MedianOf(std::vector<float> Values) {
  if (Values.empty()) return 0;
  const auto Middle = Values.begin() + static_cast<std::ptrdiff_t>(Values.size() / 2);
  std::nth_element(Values.begin(), Middle, Values.end());
  return *Middle;
}

// The grain's sigma from the median absolute deviation of whole grey
// levels about their median, each level's count taken as spread evenly over
// its unit of width: the plain median of whole levels comes out a whole
// level (3 for a grain of 4, 2 for 2.5), far too coarse, while the median
// keeps the estimate robust to what is not grain (a recompression's
// ringing, a stray band pixel).
double GrainOf(std::vector<float> Values) {
  if (Values.empty()) return 0;
  const double Median = MedianOf(Values);
  std::vector<long> Counts;
  for (const float Value : Values) {
    const auto Deviation = static_cast<std::size_t>(std::lround(std::abs(Value - Median)));
    if (Deviation >= Counts.size()) Counts.resize(Deviation + 1, 0);
    ++Counts[Deviation];
  }
  if (Counts.size() == 1) return 0;
  // Deviation 0 covers [0, 0.5), deviation d > 0 covers [d - 0.5, d + 0.5).
  const double Half = static_cast<double>(Values.size()) / 2;
  double Below = 0;
  for (std::size_t Deviation = 0; Deviation < Counts.size(); ++Deviation) {
    const double Count = static_cast<double>(Counts[Deviation]);
    if (Below + Count >= Half) {
      const double From = Deviation == 0 ? 0 : Deviation - 0.5, Width = Deviation == 0 ? 0.5 : 1;
      return 1.4826 * (From + Width * (Half - Below) / Count);
    }
    Below += Count;
  }
  return 0;
}

}  // namespace

TOwners DrawOwners(const TRasterView& Source, const TSpiralGeometry& Geometry) {
  const std::int32_t Width = std::max<std::int32_t>(1, std::lround(Geometry.BandWidth));
  const double Reach = (Geometry.TurnColumns[0] + Width) * Geometry.Scale + 2;
  TOwners Owners;
  Owners.FirstRow = std::max<std::int32_t>(0, std::lround(std::floor(Geometry.CentreRow - Reach)));
  Owners.FirstColumn = std::max<std::int32_t>(0, std::lround(std::floor(Geometry.CentreColumn - Reach)));
  const std::int32_t LastRow = std::min<std::int32_t>(Source.Height - 1, std::lround(Geometry.CentreRow + Reach));
  const std::int32_t LastColumn = std::min<std::int32_t>(Source.Width - 1, std::lround(Geometry.CentreColumn + Reach));
  Owners.Rows = std::max(0, LastRow - Owners.FirstRow + 1);
  Owners.Columns = std::max(0, LastColumn - Owners.FirstColumn + 1);
  Owners.Sample.assign(static_cast<std::size_t>(Owners.Rows) * static_cast<std::size_t>(Owners.Columns), Unowned);

  std::vector<double> Across(TurnSamples), Down(TurnSamples);
  for (std::int32_t Row = 0; Row < TurnSamples; ++Row) {
    const double Bearing = (Geometry.StartBearing - Row * (360.0 / TurnSamples)) * (std::numbers::pi / 180);
    Across[Row] = Geometry.Scale * std::sin(Bearing);
    Down[Row] = -Geometry.Scale * std::cos(Bearing);
  }
  const double RadiusStep = Geometry.PixelsPerTurn / TurnSamples;
  for (int Turn = 0; Turn < TurnCount; ++Turn) {
    const std::int32_t First = std::lround(Geometry.TurnColumns[Turn] - (Width - 1) / 2.0);
    for (std::int32_t Row = 0; Row < TurnSamples; ++Row)
      for (std::int32_t Column = First; Column < First + Width; ++Column) {
        const double Radius = Column - Row * RadiusStep;
        const auto SourceRow = static_cast<std::int32_t>(std::floor(Geometry.CentreRow + Radius * Down[Row] + 0.5));
        const auto SourceColumn =
            static_cast<std::int32_t>(std::floor(Geometry.CentreColumn + Radius * Across[Row] + 0.5));
        if (SourceRow < Owners.FirstRow || SourceRow > LastRow || SourceColumn < Owners.FirstColumn ||
            SourceColumn > LastColumn)
          continue;
        Owners.Sample[static_cast<std::size_t>(SourceRow - Owners.FirstRow) * static_cast<std::size_t>(Owners.Columns) +
                      static_cast<std::size_t>(SourceColumn - Owners.FirstColumn)] = Turn * TurnSamples + Row;
      }
  }
  return Owners;
}

namespace {

// How many of a pixel's four neighbours some point lands on; pixels on the
// border of the drawn part count as next to the gap.
int OwnedNeighbours(const TOwners& Owners, std::int32_t Row, std::int32_t Column) {
  if (Row == Owners.FirstRow || Column == Owners.FirstColumn || Row == Owners.FirstRow + Owners.Rows - 1 ||
      Column == Owners.FirstColumn + Owners.Columns - 1)
    return 0;
  return (Owners.At(Row - 1, Column) != Unowned) + (Owners.At(Row + 1, Column) != Unowned) +
         (Owners.At(Row, Column - 1) != Unowned) + (Owners.At(Row, Column + 1) != Unowned);
}

// Compares, sample by sample, the mean of the edge pixels with that of the
// inner ones, both measured from the gap grey.
struct TEdgeComparison {
  std::vector<double> EdgeSums, InnerSums;
  std::vector<int> EdgeCounts, InnerCounts;
  TEdgeComparison()
      : EdgeSums(SoundSamples, 0), InnerSums(SoundSamples, 0), EdgeCounts(SoundSamples, 0),
        InnerCounts(SoundSamples, 0) {}
  void Add(std::int32_t Sample, int Value, bool Inner) {
    (Inner ? InnerSums : EdgeSums)[Sample] += Value;
    ++(Inner ? InnerCounts : EdgeCounts)[Sample];
  }
  double Contrast(double GapLevel) const {
    double Cross = 0, Square = 0;
    for (std::size_t At = 0; At < EdgeSums.size(); ++At) {
      if (EdgeCounts[At] == 0 || InnerCounts[At] == 0) continue;
      const double Inner = InnerSums[At] / InnerCounts[At] - GapLevel;
      const double Edge = EdgeSums[At] / EdgeCounts[At] - GapLevel;
      Cross += (Edge - Inner) * Inner;
      Square += Inner * Inner;
    }
    return Square > 0 ? Cross / Square : 0;
  }
};

}  // namespace

TBandReading ReadBands(const TRasterView& Source, const TSpiralGeometry& Geometry, bool InnerOnly) {
  const TOwners Owners = DrawOwners(Source, Geometry);
  TEdgeComparison Edges;
  std::vector<double> Sums(SoundSamples, 0), Squares(SoundSamples, 0);
  std::vector<int> Counts(SoundSamples, 0);
  std::vector<float> GapValues;
  // Gaps are taken between the outermost and the innermost band only.
  const double Outer = Geometry.TurnColumns[0] * Geometry.Scale;
  const double Inner = (Geometry.TurnColumns[TurnCount - 1] - Geometry.PixelsPerTurn) * Geometry.Scale;
  for (std::int32_t Row = Owners.FirstRow; Row < Owners.FirstRow + Owners.Rows; ++Row) {
    const std::uint8_t* Line = Source.Rows[Row];
    for (std::int32_t Column = Owners.FirstColumn; Column < Owners.FirstColumn + Owners.Columns; ++Column) {
      const int Value = Line[3 * static_cast<std::size_t>(Column) + 2];
      const std::int32_t Sample = Owners.At(Row, Column);
      const int Neighbours = OwnedNeighbours(Owners, Row, Column);
      if (Sample != Unowned) {
        Edges.Add(Sample, Value, Neighbours == 4);
        if (InnerOnly && Neighbours < 4) continue;
        Sums[Sample] += Value - RedBias;
        Squares[Sample] += static_cast<double>(Value - RedBias) * (Value - RedBias);
        ++Counts[Sample];
      } else if (Neighbours == 0) {
        const double Down = Row - Geometry.CentreRow, Across = Column - Geometry.CentreColumn;
        const double Square = Down * Down + Across * Across;
        if (Square > Inner * Inner && Square < Outer * Outer) GapValues.push_back(static_cast<float>(Value));
      }
    }
  }
  TBandReading Reading;
  Reading.Sound.assign(SoundSamples, 0);
  Reading.Held.assign(SoundSamples, 0);
  long HeldCount = 0, PixelCount = 0;
  double Spread = 0;
  for (std::size_t At = 0; At < Sums.size(); ++At) {
    if (Counts[At] == 0) continue;
    Reading.Sound[At] = Sums[At] / Counts[At];
    Spread += Squares[At] - Sums[At] * Reading.Sound[At];
    PixelCount += Counts[At];
    Reading.Held[At] = static_cast<std::uint8_t>(std::min(Counts[At], 255));
    ++HeldCount;
  }
  Reading.HeldShare = static_cast<double>(HeldCount) / SoundSamples;
  Reading.Disagreement = PixelCount > 0 ? Spread / static_cast<double>(PixelCount) : 0;
  const double GapLevel = MedianOf(GapValues);
  Reading.GapLevel = GapLevel;
  Reading.NoiseSigma = GrainOf(std::move(GapValues));
  Reading.EdgeContrast = Edges.Contrast(GapLevel);
  return Reading;
}
