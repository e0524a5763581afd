// The most probable sound behind a resampled picture.
//
// Model: the picture was drawn on the drawn pixel grid (each band pixel the
// sample that landed on it last plus the red bias, every other pixel the
// background grey), then resized and turned about the disc centre by the
// bicubic of image programs (Keys' cubic, a = -1/2, on the drawn grid), and
// rounded or recompressed, which adds a small grain. A picture pixel is thus
// a known weighted sum of the 16 drawn pixels around its place on the
// drawing, the measured geometry undone: a linear view of the few samples
// owning them. Each pixel near the track adds its row to least squares in
// the samples, and the autoregressive prior of the grain solve
// (NoisySolve.h) fills in what the pixels do not say, the samples no drawn
// pixel kept among them.
#include "fidelity/ResampledSolve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "fidelity/BandReading.h"
#include "fidelity/DrawnLayout.h"
#include "fidelity/NoisySolve.h"

namespace {

// Rounding to whole grey levels alone leaves 1/12; recompression and what
// the bicubic model misses of other programs' resampling add to it.
constexpr double GrainPower = 1;
constexpr int Taps = 4;  // of the cubic, each way

// Keys' cubic with a = -1/2.
double Cubic(double Distance) {
  const double X = std::abs(Distance);
  if (X < 1) return (1.5 * X - 2.5) * X * X + 1;
  if (X < 2) return ((-0.5 * X + 2.5) * X - 4) * X + 2;
  return 0;
}

// The drawn pixels' owners around a drawn centre at (Reach, Reach).
struct TDrawnOwners {
  std::int32_t Reach;
  TOwners Owners;
};

TDrawnOwners OwnersOfDrawing(const TMeasuredGeometry& Measured) {
  TSpiralGeometry Drawn;
  Drawn.BandWidth = std::max(1.0, std::round(Measured.BandWidth / Measured.Scale()));
  for (int Turn = 0; Turn < TurnCount; ++Turn)
    Drawn.TurnColumns[static_cast<std::size_t>(Turn)] = BandMiddle(Turn, Drawn.BandWidth);
  const auto Reach = static_cast<std::int32_t>(DrawnBandStart + Drawn.BandWidth) + Taps;
  Drawn.CentreRow = Drawn.CentreColumn = Reach;
  // Drawing the owners reads only the raster's size.
  const TRasterView Canvas{nullptr, 2 * Reach + 1, 2 * Reach + 1};
  return {Reach, DrawOwners(Canvas, Drawn)};
}

// One pixel's row: the samples its cubic reaches with their weights, and
// what the background and the bias add.
struct TPixelRow {
  std::array<std::pair<std::int32_t, double>, Taps * Taps> Weights;
  int Count = 0;
  double Constant = 0;

  void Add(std::int32_t Sample, double Weight) {
    for (int At = 0; At < Count; ++At)
      if (Weights[At].first == Sample) {
        Weights[At].second += Weight;
        return;
      }
    Weights[Count++] = {Sample, Weight};
  }
  // Samples close enough for the banded equations.
  bool Banded() {
    std::sort(Weights.begin(), Weights.begin() + Count);
    return Count > 0 && Weights[Count - 1].first - Weights[0].first <= TSoundData::Lags;
  }
};

void AddPixel(TSoundData& Data, const TPixelRow& Pixel, double Value) {
  const double Seen = (Value - Pixel.Constant) / GrainPower;
  for (int One = 0; One < Pixel.Count; ++One) {
    const auto [Sample, Weight] = Pixel.Weights[One];
    Data.Right[static_cast<std::size_t>(Sample)] += Weight * Seen;
    for (int Other = 0; Other <= One; ++Other)
      Data.Entry(static_cast<std::size_t>(Sample), Sample - Pixel.Weights[Other].first) +=
          static_cast<float>(Weight * Pixel.Weights[Other].second / GrainPower);
  }
}

// Where a picture pixel lies on the drawing: the turn and the resize undone
// about the measured centre.
struct TUndoing {
  TPoint Centre;
  double Cos, Sin, Shrink;
  double Reach;
  TPoint DrawnOf(double Row, double Column) const {
    const double Across = Column - Centre.Column, Down = Row - Centre.Row;
    return {Reach + (-Sin * Across + Cos * Down) * Shrink, Reach + (Cos * Across + Sin * Down) * Shrink};
  }
};

}  // namespace

void SolveResampledSound(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                         std::vector<double>& Sound) {
  const TDrawnOwners Drawn = OwnersOfDrawing(Geometry);
  const TOwners& Owners = Drawn.Owners;
  const double Turn = Radians(Geometry.StartBearing - 90);
  const TUndoing Undo{Geometry.Centre, std::cos(Turn), std::sin(Turn), 1 / Geometry.Scale(),
                      static_cast<double>(Drawn.Reach)};
  const double Outer = (Drawn.Reach - Taps) * Geometry.Scale();
  const auto Bound = [&](double Middle, std::int32_t Size) {
    return std::pair{std::max<std::int32_t>(0, static_cast<std::int32_t>(Middle - Outer)),
                     std::min<std::int32_t>(Size - 1, static_cast<std::int32_t>(Middle + Outer) + 1)};
  };
  const auto [FirstRow, LastRow] = Bound(Geometry.Centre.Row, Picture.Height);
  const auto [FirstColumn, LastColumn] = Bound(Geometry.Centre.Column, Picture.Width);
  TSoundData Data(Sound.size());
  TPixelRow Pixel;
  for (std::int32_t Row = FirstRow; Row <= LastRow; ++Row)
    for (std::int32_t Column = FirstColumn; Column <= LastColumn; ++Column) {
      const TPoint At = Undo.DrawnOf(Row, Column);
      const double RowFloor = std::floor(At.Row), ColumnFloor = std::floor(At.Column);
      const auto Top = static_cast<std::int32_t>(RowFloor) - 1, Left = static_cast<std::int32_t>(ColumnFloor) - 1;
      if (Top < 0 || Left < 0 || Top + Taps > Owners.Rows || Left + Taps > Owners.Columns) continue;
      Pixel.Count = 0;
      Pixel.Constant = 0;
      std::array<double, Taps> Across;
      for (int Tap = 0; Tap < Taps; ++Tap) Across[Tap] = Cubic(At.Column - (Left + Tap));
      for (int Down = 0; Down < Taps; ++Down) {
        const double RowWeight = Cubic(At.Row - (Top + Down));
        for (int Tap = 0; Tap < Taps; ++Tap) {
          const double Weight = RowWeight * Across[Tap];
          const std::int32_t Sample = Owners.At(Top + Down, Left + Tap);
          if (Sample == Unowned) {
            Pixel.Constant += Weight * Geometry.Background;
          } else {
            Pixel.Constant += Weight * RedBias;
            Pixel.Add(Sample, Weight);
          }
        }
      }
      if (Pixel.Banded()) AddPixel(Data, Pixel, GreyAt(Picture, Row, Column));
    }
  SolveMostProbable(Sound, Data, true);
}
