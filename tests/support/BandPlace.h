#pragma once
// Where a drawing puts a turn's band, measured on the picture of a steady
// sound: the mean radius of the pixels near the turn in the first quarter
// turn, each weighted by how far it is above the gap's grey, with the band's
// inward drift along the turn taken off. The drift is 916/39 / 22050 pixels
// a sample, 720/22050 degrees of bearing apart.
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

#include "encoder/SpiralLayout.h"
#include "platform/Bitmap24.h"

constexpr double InwardPerSample = 916.0 / 39.0 / 22050.0;

struct TPlaneGeometry {
  double Radius;
  double Position;  // along the turn: the bearing's distance from 90 degrees in samples
};

inline TPlaneGeometry GeometryOf(const TSpiralLayout& Layout, std::int32_t Row, std::int32_t Column) {
  const std::complex<double> Pixel(Column - Layout.CentreColumn, Layout.CentreRow - Row);
  const double Degrees = std::fmod(std::arg(Pixel) * 180 / std::numbers::pi + 360, 360);
  return {std::abs(Pixel), Degrees / (720.0 / 22050.0)};
}

inline std::uint8_t Red(const TBitmap24& Picture, std::int32_t Row, std::int32_t Column) {
  return Picture.ScanLine(Row)[3 * Column + 2];
}

// The band middle found near Nominal, the middle's radius at the turn's start.
inline double MeasuredMiddle(const TBitmap24& Picture, const TSpiralLayout& Layout, double Nominal) {
  double Weights = 0, Sum = 0;
  const auto Reach = static_cast<std::int32_t>(Nominal + Layout.TrackWidth);
  for (std::int32_t Row = Layout.CentreRow - Reach; Row <= Layout.CentreRow; ++Row)
    for (std::int32_t Column = Layout.CentreColumn; Column <= Layout.CentreColumn + Reach; ++Column) {
      const TPlaneGeometry At = GeometryOf(Layout, Row, Column);
      const double Undrifted = At.Radius + At.Position * InwardPerSample;
      if (At.Position > 2700 || std::abs(Undrifted - Nominal) > Layout.TrackWidth / 2.0 + 2) continue;
      const double Weight = Red(Picture, Row, Column) - BackgroundGrey;
      Weights += Weight;
      Sum += Weight * Undrifted;
    }
  return Sum / Weights;
}

// Turn Track's band middle at its start: 954 + (w - 1)/2 less Track x 458/39
// columns, rounded on whole turns.
inline double NominalMiddle(int Track, std::int32_t TrackWidth, TTurns Turns) {
  const double Exact = Track * 458.0 / 39.0;
  return 954 + (TrackWidth - 1) / 2.0 - (Turns == TTurns::Whole ? std::nearbyint(Exact) : Exact);
}
