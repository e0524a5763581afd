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
#include "fidelity/SharedSolve.h"

namespace {

// Rounding to whole grey levels alone leaves 1/12, but the geometry's small
// errors (a hundredth of a degree of turn moves the outer band's pixels by
// a sixth of a pixel) and what the bicubic model misses of other programs'
// resampling leave more: on clean resized or turned pictures this weight
// did best.
constexpr double LeastGrainPower = 1;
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

// Unweighted: the grain is known only once every pixel is seen.
void AddPixel(TSoundData& Data, const TPixelRow& Pixel, double Value) {
  const double Seen = Value - Pixel.Constant;
  for (int One = 0; One < Pixel.Count; ++One) {
    const auto [Sample, Weight] = Pixel.Weights[One];
    Data.Right[static_cast<std::size_t>(Sample)] += Weight * Seen;
    for (int Other = 0; Other <= One; ++Other)
      Data.Entry(static_cast<std::size_t>(Sample), Sample - Pixel.Weights[Other].first) +=
          static_cast<float>(Weight * Pixel.Weights[Other].second);
  }
}

void WeighByGrain(TSoundData& Data, double GrainPower) {
  for (float& Entry : Data.Normal) Entry = static_cast<float>(Entry / GrainPower);
  for (double& Right : Data.Right) Right /= GrainPower;
}

// The grain, from the pixels between the bands that no band pixel of the
// drawing reaches: the model has them at the background grey.
struct TGapGrain {
  double Sum = 0;
  long Count = 0;
  void Add(double Difference) {
    Sum += Difference * Difference;
    ++Count;
  }
  double Power() const { return std::max(LeastGrainPower, Count ? Sum / Count : 0); }
};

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

// The row of the pixel at drawn point At: the 16 drawn pixels around it
// through the cubic; those outside the owners' part are background.
void SeeThroughCubic(const TOwners& Owners, const TPoint& At, double Background, TPixelRow& Pixel) {
  Pixel.Count = 0;
  Pixel.Constant = 0;
  const auto Top = static_cast<std::int32_t>(std::floor(At.Row)) - 1;
  const auto Left = static_cast<std::int32_t>(std::floor(At.Column)) - 1;
  std::array<double, Taps> Across;
  for (int Tap = 0; Tap < Taps; ++Tap) Across[Tap] = Cubic(At.Column - (Left + Tap));
  for (int Down = 0; Down < Taps; ++Down) {
    const double RowWeight = Cubic(At.Row - (Top + Down));
    for (int Tap = 0; Tap < Taps; ++Tap) {
      const double Weight = RowWeight * Across[Tap];
      const std::int32_t Row = Top + Down, Column = Left + Tap;
      const bool Inside = Row >= 0 && Column >= 0 && Row < Owners.Rows && Column < Owners.Columns;
      const std::int32_t Sample = Inside ? Owners.At(Row, Column) : Unowned;
      if (Sample == Unowned) {
        Pixel.Constant += Weight * Background;
      } else {
        Pixel.Constant += Weight * RedBias;
        Pixel.Add(Sample, Weight);
      }
    }
  }
}

}  // namespace

void SolveResampledSound(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                         std::vector<double>& Sound) {
  const TDrawnOwners Drawn = OwnersOfDrawing(Geometry);
  const double Turn = Radians(Geometry.StartBearing - 90);
  const TUndoing Undo{Geometry.Centre, std::cos(Turn), std::sin(Turn), 1 / Geometry.Scale(),
                      static_cast<double>(Drawn.Reach)};
  // Drawn radii: the cubic of a pixel outside these reaches no band.
  const double Innermost = DrawnBandStart - TurnInset(TurnCount - 1) - DrawnPixelsPerTurn - Taps;
  const double Outermost = Drawn.Reach;
  // Between the band middles of the outer and the inner turn, the gaps.
  const double InnerMiddle = BandMiddle(TurnCount - 1, 0) - DrawnPixelsPerTurn, OuterMiddle = BandMiddle(0, 0);
  const double Outer = (Drawn.Reach - Taps) * Geometry.Scale();
  const auto Bound = [&](double Middle, std::int32_t Size) {
    return std::pair{std::max<std::int32_t>(0, static_cast<std::int32_t>(Middle - Outer)),
                     std::min<std::int32_t>(Size - 1, static_cast<std::int32_t>(Middle + Outer) + 1)};
  };
  const auto [FirstRow, LastRow] = Bound(Geometry.Centre.Row, Picture.Height);
  const auto [FirstColumn, LastColumn] = Bound(Geometry.Centre.Column, Picture.Width);
  TSoundData Data(Sound.size());
  TGapGrain Grain;
  TPixelRow Pixel;
  for (std::int32_t Row = FirstRow; Row <= LastRow; ++Row)
    for (std::int32_t Column = FirstColumn; Column <= LastColumn; ++Column) {
      const TPoint At = Undo.DrawnOf(Row, Column);
      const double Radius = std::sqrt((At.Row - Drawn.Reach) * (At.Row - Drawn.Reach) +
                                      (At.Column - Drawn.Reach) * (At.Column - Drawn.Reach));
      if (Radius < Innermost || Radius > Outermost) continue;
      SeeThroughCubic(Drawn.Owners, At, Geometry.Background, Pixel);
      if (Pixel.Banded())
        AddPixel(Data, Pixel, GreyAt(Picture, Row, Column));
      else if (Pixel.Count == 0 && Radius > InnerMiddle && Radius < OuterMiddle)
        Grain.Add(GreyAt(Picture, Row, Column) - Pixel.Constant);
    }
  WeighByGrain(Data, Grain.Power());
  SolveMostProbableShared(Sound, Data, false);
}
