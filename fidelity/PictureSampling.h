#pragma once
// Reading a picture's red channel (its grey value) at fractional positions,
// pixel centres at whole coordinates, and the polar frame around a centre
// that the measurements share: bearings in degrees clockwise from up, row 0
// at the top.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/Bitmap24.h"

struct TPoint {
  double Row = 0;
  double Column = 0;
};

inline double Radians(double Degrees) { return Degrees * (std::numbers::pi / 180); }

// The point at Radius along Bearing from Centre.
inline TPoint PolarPoint(const TPoint& Centre, double Bearing, double Radius) {
  const double Angle = Radians(Bearing);
  return {Centre.Row - Radius * std::cos(Angle), Centre.Column + Radius * std::sin(Angle)};
}

// The angle of (X, Y) as atan2 gives it, to within 1.2e-8 radians (a
// fifty-thousandth of a sample's bearing step): the arctangent of the
// smaller side over the larger as a polynomial fitted on [0, 1], then the
// octant's symmetries. Taken for millions of pixels, several times over,
// at a fraction of the library's cost.
inline double QuickAngle(double Y, double X) {
  static constexpr double Terms[] = {0.999999984274625,    -0.33333066920440119, 0.19992485341855698,
                                     -0.14202580381707747, 0.10636782951696641,  -0.07495492351335778,
                                     0.042588030228130028, -0.016005224996299611, 0.0028340989829611363};
  const double AbsY = std::abs(Y), AbsX = std::abs(X);
  const bool Steep = AbsY > AbsX;
  const double Larger = Steep ? AbsY : AbsX;
  if (Larger == 0) return 0;
  const double Ratio = (Steep ? AbsX : AbsY) / Larger, Square = Ratio * Ratio;
  double Sum = Terms[8];
  for (int Term = 7; Term >= 0; --Term) Sum = Sum * Square + Terms[Term];
  double Angle = Ratio * Sum;
  if (Steep) Angle = std::numbers::pi / 2 - Angle;
  if (X < 0) Angle = std::numbers::pi - Angle;
  return Y < 0 ? -Angle : Angle;
}

// The bearing of (Row, Column) seen from Centre, in [0, 360).
inline double BearingOf(const TPoint& Centre, double Row, double Column) {
  const double Degrees = QuickAngle(Column - Centre.Column, Centre.Row - Row) * (180 / std::numbers::pi);
  return Degrees < 0 ? Degrees + 360 : Degrees;
}

// How far before Start the bearing lies, going counterclockwise (the way the
// track is drawn), as a fraction of a turn in [0, 1).
inline double TurnFraction(double Start, double Bearing) {
  const double Turns = (Start - Bearing) / 360;
  return Turns - std::floor(Turns);
}

// Inside the picture only: the callers stay within it.
inline std::uint8_t GreyAt(const TRasterView& Picture, std::int32_t Row, std::int32_t Column) {
  return Picture.Rows[Row][3 * static_cast<std::size_t>(Column) + 2];
}

// The luminance of a colour pixel, its grey for a grey one.
inline double LuminanceAt(const TRasterView& Picture, std::int32_t Row, std::int32_t Column) {
  const std::uint8_t* Pixel = Picture.Rows[Row] + 3 * static_cast<std::size_t>(Column);
  return 0.114 * Pixel[0] + 0.587 * Pixel[1] + 0.299 * Pixel[2];
}

// Bilinear red at a fractional point; false where the point's four pixels
// are not all inside the picture.
inline bool RedBetween(const TRasterView& Picture, const TPoint& At, double& Value) {
  const double RowFloor = std::floor(At.Row), ColumnFloor = std::floor(At.Column);
  if (!(RowFloor >= 0 && ColumnFloor >= 0 && RowFloor + 1 < Picture.Height &&
        ColumnFloor + 1 < Picture.Width))
    return false;
  const auto Row = static_cast<std::int32_t>(RowFloor);
  const auto Column = static_cast<std::int32_t>(ColumnFloor);
  const double Down = At.Row - RowFloor, Across = At.Column - ColumnFloor;
  const double Top = GreyAt(Picture, Row, Column) * (1 - Across) +
                     GreyAt(Picture, Row, Column + 1) * Across;
  const double Bottom = GreyAt(Picture, Row + 1, Column) * (1 - Across) +
                        GreyAt(Picture, Row + 1, Column + 1) * Across;
  Value = Top * (1 - Down) + Bottom * Down;
  return true;
}
