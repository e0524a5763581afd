#include "DamagedPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

#include "encoder/SpiralDrawing.h"
#include "picture/JpegReader.h"

namespace {

// Keys' cubic with a = -1/2, the bicubic of image programs.
double Cubic(double Distance) {
  const double X = std::abs(Distance);
  if (X < 1) return (1.5 * X - 2.5) * X * X + 1;
  if (X < 2) return ((-0.5 * X + 2.5) * X - 4) * X + 2;
  return 0;
}

double BicubicRed(const TBitmap24& Picture, double Row, double Column) {
  const double RowFloor = std::floor(Row), ColumnFloor = std::floor(Column);
  double Sum = 0;
  for (int Down = -1; Down <= 2; ++Down) {
    const double RowWeight = Cubic(Row - (RowFloor + Down));
    const int R = std::clamp(static_cast<int>(RowFloor) + Down, 0, Picture.Height() - 1);
    for (int Across = -1; Across <= 2; ++Across) {
      const int C = std::clamp(static_cast<int>(ColumnFloor) + Across, 0, Picture.Width() - 1);
      Sum += RowWeight * Cubic(Column - (ColumnFloor + Across)) * Picture.ScanLine(R)[3 * C + 2];
    }
  }
  return Sum;
}

void PaintGrey(TBitmap24& Picture, int Row, int Column, double Value) {
  std::fill_n(Picture.ScanLine(Row) + 3 * Column, 3,
              static_cast<std::uint8_t>(std::clamp(std::nearbyint(Value), 0.0, 255.0)));
}

// Resized about pixel centres (a picture of W pixels becomes one of
// round(W x Scale)) and turned about the disc centre's new place.
TBitmap24 Resampled(const TBitmap24& Drawn, const TSpiralLayout& Layout, const TDamage& Damage,
                    TTrueGeometry& Truth) {
  const int Width = static_cast<int>(std::lround(Drawn.Width() * Damage.Scale));
  const int Height = static_cast<int>(std::lround(Drawn.Height() * Damage.Scale));
  Truth.CentreRow = (Layout.CentreRow + 0.5) * Damage.Scale - 0.5;
  Truth.CentreColumn = (Layout.CentreColumn + 0.5) * Damage.Scale - 0.5;
  const double Angle = Damage.TurnDegrees * std::numbers::pi / 180;
  const double Cos = std::cos(Angle), Sin = std::sin(Angle);
  TBitmap24 Picture;
  Picture.SetWidth(Width);
  Picture.SetHeight(Height);
  for (int Row = 0; Row < Height; ++Row)
    for (int Column = 0; Column < Width; ++Column) {
      const double Across = Column - Truth.CentreColumn, Down = Row - Truth.CentreRow;
      // Undo the clockwise turn, then the resize.
      const double FromColumn = Layout.CentreColumn + (Cos * Across + Sin * Down) / Damage.Scale;
      const double FromRow = Layout.CentreRow + (-Sin * Across + Cos * Down) / Damage.Scale;
      const bool Inside = FromRow >= -0.5 && FromColumn >= -0.5 && FromRow <= Drawn.Height() - 0.5 &&
                          FromColumn <= Drawn.Width() - 0.5;
      PaintGrey(Picture, Row, Column, Inside ? BicubicRed(Drawn, FromRow, FromColumn) : BackgroundGrey);
    }
  return Picture;
}

void Move(TBitmap24& Picture, std::int32_t Rows, std::int32_t Columns) {
  TBitmap24 Moved;
  Moved.SetWidth(Picture.Width());
  Moved.SetHeight(Picture.Height());
  for (int Row = 0; Row < Picture.Height(); ++Row)
    for (int Column = 0; Column < Picture.Width(); ++Column) {
      const int FromRow = Row - Rows, FromColumn = Column - Columns;
      const bool Inside = FromRow >= 0 && FromColumn >= 0 && FromRow < Picture.Height() &&
                          FromColumn < Picture.Width();
      PaintGrey(Moved, Row, Column, Inside ? Picture.ScanLine(FromRow)[3 * FromColumn + 2] : BackgroundGrey);
    }
  Picture = std::move(Moved);
}

}  // namespace

std::vector<std::uint8_t> TestSound(std::uint64_t Seed) {
  std::mt19937_64 Engine(Seed);
  std::vector<std::uint8_t> Sound(441000, 128);
  // Two poles at a tenth of the sample rate: most of the power below 1 kHz,
  // as in speech.
  double Once = 0, Twice = 0;
  for (std::size_t At = 2000; At < Sound.size(); ++At) {
    const double Swell = 0.5 + 0.5 * std::sin(At * 2 * std::numbers::pi / 15000.0);
    Once = 0.9 * Once + 0.1 * (static_cast<double>(Engine() >> 11) * 0x1p-53 - 0.5);
    Twice = 0.9 * Twice + 0.1 * Once;
    Sound[At] = static_cast<std::uint8_t>(std::clamp(128 + 2400 * Swell * Twice, 0.0, 255.0));
  }
  return Sound;
}

TDamagedPicture DamagedSpiral(const std::vector<std::uint8_t>& Sound, const TSpiralLayout& Layout,
                              const TDamage& Damage) {
  TBitmap24 Drawn;
  DrawSpiral(Sound, 22050, Layout, Drawn);
  return DamagedDrawing(std::move(Drawn), Layout, Damage);
}

TDamagedPicture DamagedDrawing(TBitmap24 Drawn, const TSpiralLayout& Layout, const TDamage& Damage) {
  TDamagedPicture Result;
  Result.Truth = {static_cast<double>(Layout.CentreRow), static_cast<double>(Layout.CentreColumn), 1,
                  90 + Damage.TurnDegrees};
  Result.Picture = Damage.Scale == 1 && Damage.TurnDegrees == 0
                       ? std::move(Drawn)
                       : Resampled(Drawn, Layout, Damage, Result.Truth);
  Result.Truth.Scale = Damage.Scale;
  if (Damage.MoveRows || Damage.MoveColumns) {
    Move(Result.Picture, Damage.MoveRows, Damage.MoveColumns);
    Result.Truth.CentreRow += Damage.MoveRows;
    Result.Truth.CentreColumn += Damage.MoveColumns;
  }
  if (Damage.JpegQuality) {
    Result.JpegFile = JpegFileOf(Result.Picture, Damage.JpegQuality, Damage.Colour);
    ReadJpegBytes(Result.JpegFile, Result.Picture);
  }
  return Result;
}
