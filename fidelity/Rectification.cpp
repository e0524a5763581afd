#include "fidelity/Rectification.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/WorkerPool.h"

namespace {

constexpr double FarthestPlace = 1e9;  // pixels

// Keys' cubic, a = -1/2: exact at whole pixels, so a frame that only moves
// the picture by whole pixels copies it.
double Cubic(double Distance) {
  const double X = std::abs(Distance);
  if (X < 1) return (1.5 * X - 2.5) * X * X + 1;
  if (X < 2) return ((-0.5 * X + 2.5) * X - 4) * X + 2;
  return 0;
}

double CubicLuminance(const TRasterView& Source, const TPoint& At) {
  // A frame that sends a point off to no place (a fitted homography's
  // horizon) leaves it black.
  if (!(std::abs(At.Row) < FarthestPlace && std::abs(At.Column) < FarthestPlace)) return 0;
  const double RowFloor = std::floor(At.Row), ColumnFloor = std::floor(At.Column);
  // The four columns' weights and places, the same for every row.
  std::array<double, 4> ColumnWeights;
  std::array<std::int32_t, 4> Columns;
  for (int Across = -1; Across <= 2; ++Across) {
    ColumnWeights[Across + 1] = Cubic(At.Column - (ColumnFloor + Across));
    Columns[Across + 1] = static_cast<std::int32_t>(std::clamp(ColumnFloor + Across, 0.0, Source.Width - 1.0));
  }
  double Sum = 0;
  for (int Down = -1; Down <= 2; ++Down) {
    const double RowWeight = Cubic(At.Row - (RowFloor + Down));
    if (RowWeight == 0) continue;
    const auto Row = static_cast<std::int32_t>(std::clamp(RowFloor + Down, 0.0, Source.Height - 1.0));
    for (int Across = 0; Across < 4; ++Across) {
      const double Weight = RowWeight * ColumnWeights[Across];
      if (Weight == 0) continue;
      Sum += Weight * LuminanceAt(Source, Row, Columns[Across]);
    }
  }
  return Sum;
}

}  // namespace

TRectifiedPicture::TRectifiedPicture(const TRasterView& Source, const TPictureFrame& Frame, std::int32_t Width,
                                     std::int32_t Height, const TLightField& Light) {
  FBitmap.SetSizeForOverwrite(Width, Height);
  FRows.Rebuild(FBitmap);
  TWorkerPool::Shared().RunInPieces(Height, 16, [&](int, std::int32_t First, std::int32_t End) {
    for (std::int32_t Row = First; Row < End; ++Row)
      for (std::int32_t Column = 0; Column < Width; ++Column) {
        const TPoint At = Frame.PictureOf({static_cast<double>(Row), static_cast<double>(Column)});
        const double Value = std::nearbyint(CubicLuminance(Source, At) / Light.GainAt(At));
        std::fill_n(FRows[Row] + 3 * static_cast<std::size_t>(Column), 3,
                    static_cast<std::uint8_t>(std::clamp(Value, 0.0, 255.0)));
      }
  });
}
